// fuzz-links: kivo_lan
// Datagrams on the cameras' port: the answer reader must accept any bytes and either
// drop them or give an answer whose addresses are dotted.
#include "lan/CameraProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    if (const auto answer = CameraProtocol::readAnswer(datagram, &why)) {
        if (answer->HostIP.count(QLatin1Char('.')) != 3)
            std::abort();
    } else if (why.isEmpty()) {
        std::abort();
    }
    return 0;
}
