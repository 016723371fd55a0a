/*
 * Answers the two firmware SOAP operations from the seed data alone, without touching any store.
 * Each call checks the operation against the firmware declaration and reads its integer parameters
 * before answering.
 */
#include "tools/cloudsim/FirmwareService.h"

#include "cloud/ServiceOperations.h"
#include "tools/cloudsim/SeedData.h"
#include "tools/cloudsim/SoapMessage.h"

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
// The integer parameter; an empty text is 0, anything else not a number clears ok.
int intParam(const SoapCall &call, const QString &name, bool *ok)
{
    // An empty text means 0 and leaves ok as it was; "12x" clears ok. ok is only ever cleared, so
    // one check after several calls covers them all.
    const QString text = call.parameters.value(name).trimmed();
    if (text.isEmpty())
        return 0;
    bool converted = false;
    const int value = text.toInt(&converted);
    *ok = *ok && converted;
    return value;
}
} // namespace

ServiceResult callFirmwareService(const SeedData &seed, const SoapCall &call)
{
    // An operation outside the firmware declaration is refused before any parameter is read.
    if (!::firmwareService().find(call.operation))
        return ServiceResult::fault(u"unknown operation %1"_s.arg(call.operation));
    bool ok = true;
    const int produto = intParam(call, u"produto"_s, &ok);
    if (call.operation == "gettabelarx"_L1)
        return ok ? ServiceResult::ofText(seed.rxTables.value(produto))
                  : ServiceResult::fault(u"parameter produto is not an integer"_s);
    const int major = intParam(call, u"maior_versao"_s, &ok);
    const int minor = intParam(call, u"menor_versao"_s, &ok);
    if (!ok)
        return ServiceResult::fault(u"a version parameter is not an integer"_s);
    // Only the first seeded release for the product is compared. With release 2.5, a reported 2.3
    // gets the image, while 2.5 or 3.0 get an empty text.
    for (const FirmwareRelease &release : seed.firmware) {
        if (release.produto != produto)
            continue;
        const bool older =
            major < release.major || (major == release.major && minor < release.minor);
        return ServiceResult::ofText(older ? release.image : QString());
    }
    // A product with no seeded release also gets an empty text.
    return ServiceResult::ofText(QString());
}

} // namespace cloudsim
