// fuzz-links: kivo_firmware
// Any text offered as a firmware image: it is either refused or prepared into lines that
// are all well-formed records; and any text as an RF table is converted or refused.
#include "app/FuncoesKivo.h"
#include "firmware/FirmwareCelora.h"
#include "firmware/FirmwareImage.h"
#include "firmware/RfTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines;
    Split(QLatin1Char('\n'), text, lines);
    QStringList prepared = lines;
    if (CreateFirmwareCelora(QStringLiteral("5E4D3C2B1A00"), prepared)) {
        if (!checkFirmwareImage(prepared).isEmpty())
            std::abort();
        for (int i = 0; i < prepared.size() && i < 4; ++i) {
            if (firmwareLineDatagram(i, prepared.at(i)).size() != prepared.at(i).size() + 6)
                std::abort();
        }
    } else if (prepared != lines) {
        std::abort(); // a refused image stays as it was
    }
    if (const auto message = rfTableMessage(text)) {
        if (!message->startsWith("RFRX TABLE: "))
            std::abort();
    }
    return 0;
}
