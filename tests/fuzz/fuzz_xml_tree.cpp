// fuzz-links: kivo_model
// The quick reader of plain documents must build the same tree as Qt's full reader for
// every document it accepts, and accept nothing the full reader refuses. Rows read from a
// document must be the attributes of its root's children, whichever reader took it.
#include "model/XmlReadError.h"
#include "model/XmlRows.h"
#include "model/XmlTree.h"
#include "tests/support/RowsMatchTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename Document>
void check(const Document &document)
{
    XmlReadFailure error;
    const std::optional<XmlElement> full = readXmlTreeFully(document, &error);
    if (const std::optional<XmlElement> plain = scanPlainXml(document)) {
        if (!full || !(*plain == *full))
            std::abort();
    }
    if (document.trimmed().isEmpty())
        return;
    try {
        const XmlRows rows = readXmlRows(document);
        if (!full || !rowsMatchTree(rows, *full))
            std::abort();
    } catch (const XmlParseError &) {
        if (full)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    check(bytes);
    // The same text already decoded, as service answers hand it over.
    check(QString::fromUtf8(bytes));
    return 0;
}
