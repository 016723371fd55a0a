// fuzz-links: kivo_cloud
// Feeds arbitrary bytes as a service answer and as a request: the codec must either
// return a value of the asked type or raise WebServiceError, never crash.
#include "cloud/SoapEnvelope.h"
#include "cloud/WebServiceError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const SoapType type : {SoapType::Int, SoapType::String}) {
        try {
            const QVariant value = parseSoapResponse(bytes, type);
            if (value.typeId() != (type == SoapType::Int ? QMetaType::Int : QMetaType::QString))
                std::abort();
        } catch (const WebServiceError &) {
        }
    }
    soapFaultString(bytes);
    try {
        parseSoapRequest(accountService(), bytes);
    } catch (const WebServiceError &) {
    }
    return 0;
}
