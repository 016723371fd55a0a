// fuzz-links: kivo_app
// Feeds arbitrary text to the helpers that read centrals' messages, addresses and version
// texts. Conversion errors are the documented outcome for bad input; anything else fails.
#include "app/ConversionError.h"
#include "app/FuncoesKivo.h"
#include "app/MainHelpers.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

template <typename F>
void tolerateConversionError(F &&f)
{
    try {
        f();
    } catch (const ConversionError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the delimiter and limit; the rest is the text, read both as
    // raw bytes and as UTF-8 so that quotes, control characters and non-ASCII all occur.
    const QChar delimiter = QChar(static_cast<char16_t>(data[0] & 0x7F));
    const int limit = static_cast<int>(data[0] % 5) - 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QString text = QString::fromUtf8(bytes);

    QStringList items;
    Split(delimiter, text, items);
    GetValorString(text, delimiter, u"%"_s, u"MAC%"_s);
    GetValorString(text, u',', QString(delimiter), text.left(3));
    Explode(QString(delimiter), text, limit);
    Explode(text.left(2), text, limit);

    GetMAC(bytes);
    GetName(bytes);
    GetVersion(bytes);
    PrintaHex(data[0], bytes);
    ByteArrayToString(bytes);

    tolerateConversionError([&] { HexToInt(text); });
    tolerateConversionError([&] { HexToIP(text); });
    tolerateConversionError([&] { IPToHex(text); });
    tolerateConversionError([&] { GetNumberVersion(text); });
    tolerateConversionError([&] { GeraStringEnvio(Explode(u" "_s, text)); });
    ValidaEmail(text);
    return 0;
}
