// fuzz-links: kivo_lan Qt6::Core
// Feeds sequences of datagrams from a central to the dispatch and the learning-report
// assembly: the kept part never outgrows the converter's input, a completed signal is
// the kept part (last part) or the report's own payload (complete report), and every store
// answer has a text. Input: datagrams, each preceded by its length (two bytes, low first).
#include "lan/DatagramDispatch.h"
#include "lan/ir/IrCodeText.h"
#include "lan/ir/IrDatagrams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IrLearningAssembly assembly;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = data[at] | size_t(data[at + 1]) << 8;
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        const QByteArray datagram(reinterpret_cast<const char *>(data + at), qsizetype(take));
        at += take;
        const ReceivedDatagram received = DatagramDispatch::classify(datagram);
        if (const auto *report = std::get_if<IrLearningReport>(&received.message)) {
            if (report->payload != GetSinalPuro(datagram.left(DatagramDispatch::ReceiveBufferSize)))
                std::abort();
            const QByteArray kept = assembly.CodigoData;
            const auto signal = assembly.add(report->marker, report->payload);
            if (assembly.CodigoData.size() > IrLearningAssembly::MaxSignalBytes)
                std::abort();
            switch (report->marker) {
            case 0x80:
                if (signal || assembly.CodigoData != report->payload)
                    std::abort();
                break;
            case 0x01:
                if (!signal || *signal != assembly.CodigoData ||
                    !(kept + report->payload).startsWith(*signal))
                    std::abort();
                break;
            case 0x00:
                if (!signal || *signal != report->payload || assembly.CodigoData != kept)
                    std::abort();
                break;
            default:
                std::abort(); // the dispatch passes on no other marker
            }
        } else if (const auto *answer = std::get_if<IrStoreAnswer>(&received.message)) {
            // 2 to 7 take their texts from the message table, empty here.
            const int r = answer->result;
            if ((r < 2 || r > 7) && irStoreAnswerText(r).isEmpty())
                std::abort();
        }
    }
    return 0;
}
