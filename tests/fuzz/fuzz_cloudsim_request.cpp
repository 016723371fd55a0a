// fuzz-links: kivo_cloudsim_lib
// Feeds arbitrary bytes to the cloud simulator as what a client sent on a connection, and
// as the body of a service call: the request reader either asks for more bytes, refuses
// with an error status, or takes a request that lies within the bytes it was given; the
// SOAP reader either returns a call with an operation or reports why it cannot.
#include "tools/cloudsim/HttpServer.h"
#include "tools/cloudsim/SoapMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const cloudsim::ParsedRequest parsed = cloudsim::parseHttpRequest(bytes);
    switch (parsed.state) {
    case cloudsim::ParsedRequest::State::Done:
        if (parsed.consumed <= 0 || parsed.consumed > bytes.size() ||
            parsed.request.body.size() > parsed.consumed)
            std::abort();
        break;
    case cloudsim::ParsedRequest::State::Refused:
        if (parsed.refusal.status < 400)
            std::abort();
        break;
    case cloudsim::ParsedRequest::State::NeedMore:
        break;
    }

    cloudsim::SoapCall call;
    QString error;
    if (cloudsim::parseSoapRequest(bytes, &call, &error)) {
        if (call.operation.isEmpty())
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }
    return 0;
}
