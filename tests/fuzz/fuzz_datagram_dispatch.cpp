// fuzz-links: kivo_lan
// Datagrams from the LAN: the dispatch into typed messages and the reading of the
// centrals' text answers must accept any bytes.
#include "lan/CentralAnswers.h"
#include "lan/DatagramDispatch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReceivedDatagram received = DatagramDispatch::classify(datagram);
    // A stray datagram never passes for a central: a discovery answer has a version and
    // no control characters in its texts.
    if (const auto *answer = std::get_if<DiscoveryAnswer>(&received.message)) {
        if (answer->versao.isEmpty())
            std::abort();
        for (const QString &field : {answer->nome, answer->versao}) {
            for (const QChar c : field) {
                if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
                    std::abort();
            }
        }
    }
    if (received.text)
        CentralAnswers::classify(*received.text);
    return 0;
}
