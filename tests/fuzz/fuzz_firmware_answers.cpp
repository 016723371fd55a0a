// fuzz-links: kivo_lan kivo_centralsim
// Firmware answers and datagrams from the LAN: only a 5-byte 0F 01 02 datagram is an
// acknowledgement and only a 4-byte 96 03 one a verdict; the simulated central takes any
// sequence of firmware datagrams (each input byte n starts a datagram of the next n bytes).
#include "lan/DatagramDispatch.h"
#include "tools/centralsim/FirmwareReceiver.h"
#include "tools/centralsim/SimulatorOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReceivedDatagram received = DatagramDispatch::classify(input);
    if (std::holds_alternative<FirmwareAcknowledgement>(received.message) &&
        !(input.size() == 5 && input.startsWith(QByteArray("\x0F\x01\x02", 3))))
        std::abort();
    if (std::holds_alternative<FirmwareAnswer>(received.message) &&
        !(input.size() == 4 && input.startsWith(QByteArray("\x96\x03", 2))))
        std::abort();

    SimulatorOptions options;
    options.firmwareRefuseLine = 3;
    FirmwareReceiver receiver(options, size % 2 == 0, QStringLiteral("001A2B3C4D5E"),
                              [](const char *, const nlohmann::ordered_json &) {});
    qsizetype at = 0;
    while (at < input.size()) {
        const int n = quint8(input.at(at++));
        const QByteArray datagram = QByteArray("\x0F\x00", 2) + input.mid(at, n);
        at += n;
        if (const auto reply = receiver.handle(datagram)) {
            if (reply->size() != 5 && reply->size() != 4)
                std::abort();
        }
    }
    return 0;
}
