// fuzz-links: kivo_lan
// Datagrams from the LAN: the dispatch into typed messages and the reading of the
// centrals' text answers must accept any bytes.
#include "lan/CentralAnswers.h"
#include "lan/DatagramDispatch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReceivedDatagram received = DatagramDispatch::classify(datagram);
    if (received.text)
        CentralAnswers::classify(*received.text);
    return 0;
}
