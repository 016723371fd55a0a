// fuzz-links: kivo_model
// The quick reader of plain documents must build the same tree as Qt's full reader for
// every document it accepts, and accept nothing the full reader refuses.
#include "model/XmlTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    XmlReadFailure error;
    if (const std::optional<XmlElement> plain = scanPlainXml(bytes)) {
        const std::optional<XmlElement> full = readXmlTreeFully(bytes, &error);
        if (!full || !(*plain == *full))
            std::abort();
    }
    // The same text already decoded, as service answers hand it over.
    const QString text = QString::fromUtf8(bytes);
    if (const std::optional<XmlElement> plain = scanPlainXml(QStringView(text))) {
        const std::optional<XmlElement> full = readXmlTreeFully(text, &error);
        if (!full || !(*plain == *full))
            std::abort();
    }
    return 0;
}
