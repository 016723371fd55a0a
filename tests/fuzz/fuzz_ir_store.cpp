// fuzz-links: kivo_lan Qt6::Core
// Feeds arbitrary code texts to the checks and to the cutting into IR code data
// datagrams: a text is sent only when both checks pass, the datagrams are numbered from 0
// with at most 64 data bytes each, and together they carry two bytes per word after the
// first. The first input byte also plays a store answer's result code, which always has
// a text.
#include "lan/ir/IrCodeText.h"
#include "lan/ir/IrDatagrams.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192)
        return 0;
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool ok = CheckIrSize(text, IrCodeSizeLimit) && CheckIrCode(text);
    const QList<QByteArray> datagrams = IrDatagrams::codeDataDatagrams(text);
    if (ok != !datagrams.isEmpty())
        std::abort();
    qsizetype bytes = 0;
    for (qsizetype n = 0; n < datagrams.size(); ++n) {
        const QByteArray &d = datagrams[n];
        if (d.size() < 5 || d.size() > 4 + IrDatagrams::ChunkBytes || d.at(0) != 0x09 ||
            d.at(1) != 0x00 || d.at(2) != 0x08 || quint8(d.at(3)) != quint8(n))
            std::abort();
        bytes += d.size() - 4;
    }
    if (ok && bytes != 2 * (text.split(u' ').size() - 1))
        std::abort();
    // 2 to 7 take their texts from the message table, empty here.
    if (size > 0 && (data[0] < 2 || data[0] > 7) && irStoreAnswerText(data[0]).isEmpty())
        std::abort();
    return 0;
}
