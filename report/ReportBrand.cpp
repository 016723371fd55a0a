#include "report/ReportBrand.h"

#include "app/BrandImages.h"
#include "app/ProgramFolder.h"

using namespace Qt::StringLiterals;

ReportBrand reportBrandFor(const QString &softwareType, const BrandImages &images)
{
    ReportBrand brand;
    if (softwareType == u"0"_s) {
        brand = {u"Kivo"_s, QColor(0x26, 0x34, 0x41),
                 Qt::white, QColor(0x2f, 0x9b, 0xd6),
                 Qt::white, {}};
    } else if (softwareType == u"1"_s) {
        brand = {u"Celora"_s, Qt::white, QColor(0x1e, 0x2a, 0x33), QColor(0x00, 0xa3, 0x9a),
                 Qt::white,   {}};
    } else {
        return {{}, Qt::white, Qt::black, QColor(0x55, 0x55, 0x55), Qt::white, {}};
    }
    // A missing key gives no logo rather than the picture read before, and the window's
    // lookups go on from their own last picture.
    const BrandSection section = brandSectionFor(softwareType);
    const QString logo =
        images.value(section.section, section.prefix + u"_img_logo_sistema"_s).value_or(QString());
    if (!logo.isEmpty())
        brand.logo = programFile(logo);
    return brand;
}
