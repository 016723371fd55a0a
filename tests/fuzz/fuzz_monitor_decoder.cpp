// fuzz-links: kivo_lan
// The LAN monitor decodes whatever any host sends to the program's ports: any bytes, on
// any link, transport and direction, give a known kind and a summary without control
// characters (fields show them escaped).
#include "lan/monitor/MonitorDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the entry was recorded.
    MonitorEntry entry;
    entry.link = data[0] & 1 ? MonitorLink::Camera : MonitorLink::Central;
    entry.transport = data[0] & 2 ? MonitorTransport::Tcp : MonitorTransport::Udp;
    entry.direction = data[0] & 4 ? MonitorDirection::Received : MonitorDirection::Sent;
    entry.peer.address = data[0] & 8 ? MonitorBroadcast : 0x0A573C0A;
    entry.bytes = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const MonitorDecoding decoding = MonitorDecoder::decode(entry);
    if (!MonitorDecoder::kinds().contains(decoding.kind))
        std::abort();
    for (const QChar c : decoding.summary()) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            std::abort();
    }
    return 0;
}
