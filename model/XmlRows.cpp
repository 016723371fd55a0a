/*
 * Turns a configuration document into rows, one per child of the root. The quick scanner is tried
 * first: XmlRowsBuilder keeps each attribute as a name and value view into the document, copying
 * into m_decoded only values that differ from how they are written. When the scanner declines, the
 * full reader builds a tree and every name and value is copied into m_decoded. take() then cuts
 * the one flat attribute vector into rows at the recorded start positions.
 */
#include "model/XmlRows.h"

#include "model/DecimalInt.h"
#include "model/PlainXmlScanner.h"
#include "model/XmlReadError.h"
#include "model/XmlTree.h"

#include <QFile>

using namespace Qt::StringLiterals;

QStringView XmlRow::value(QLatin1StringView name) const
{
    // The size check rejects most names before any characters are compared.
    for (const Attribute *attribute = m_begin; attribute != m_end; ++attribute)
        if (attribute->name.size() == name.size() && attribute->name == name)
            return attribute->value;
    return {};
}

QString XmlRow::text(QLatin1StringView name) const
{
    return value(name).toString();
}

int XmlRow::integer(QLatin1StringView name) const
{
    const QStringView text = value(name);
    // An absent attribute and an empty one both read as 0.
    if (text.isEmpty())
        return 0;
    if (const auto number = parseDecimalInt(text))
        return *number;
    // A value such as "1x" raises here.
    throw XmlConversionError(u"'%1' is not a valid integer value"_s.arg(text));
}

// Fills an XmlRows, either from the quick reader's report or from a whole tree.
class XmlRowsBuilder final : public XmlScanSink
{
public:
    explicit XmlRowsBuilder(QString document) { m_rows.m_document = std::move(document); }

    // The quick path; false when the document has to go to the full reader.
    bool scan()
    {
        // Only once the scan is over does m_decoded stop growing, so the values kept aside can now
        // be sliced from it.
        if (!scanPlainXml(QStringView(m_rows.m_document), *this))
            return false;
        for (const DecodedValue &decoded : m_decodedValues)
            m_rows.m_attributes[decoded.attribute].value =
                QStringView(m_rows.m_decoded).sliced(decoded.offset, decoded.size);
        return true;
    }

    void startElement(QStringView, QStringView,
                      std::span<const ScannedAttribute> attributes) override
    {
        // The root is at depth 0, its children at 1; deeper elements start no row but are still
        // counted so that endElement() keeps the depth right.
        if (m_depth++ != 1)
            return;
        m_rowStarts.push_back(m_rows.m_attributes.size());
        for (const ScannedAttribute &scanned : attributes) {
            if (scanned.inDocument) {
                m_rows.m_attributes.push_back({scanned.qualifiedName, scanned.value});
            } else {
                // Sliced from m_decoded once that stops growing.
                m_decodedValues.push_back(
                    {m_rows.m_attributes.size(), m_rows.m_decoded.size(), scanned.value.size()});
                m_rows.m_attributes.push_back({scanned.qualifiedName, {}});
                m_rows.m_decoded += scanned.value;
            }
        }
    }
    void text(QString &&) override {}
    void endElement() override { --m_depth; }

    // The full reader's tree: every name and value is copied into the decoded text.
    void fill(const XmlElement &root)
    {
        QString &decoded = m_rows.m_decoded;
        // Two passes: this one builds the whole text so that no slice taken below points into a
        // buffer that later reallocates; e.g. a="1" bc="22" gives "a1bc22", sliced (0,1), (1,1),
        // (2,2), (4,2).
        for (const XmlElement &row : root.children)
            for (const XmlAttribute &attribute : row.attributes)
                decoded += attribute.qualifiedName + attribute.value;
        qsizetype at = 0;
        const auto next = [&](qsizetype size) {
            const QStringView slice = QStringView(decoded).sliced(at, size);
            at += size;
            return slice;
        };
        for (const XmlElement &row : root.children) {
            m_rowStarts.push_back(m_rows.m_attributes.size());
            for (const XmlAttribute &attribute : row.attributes) {
                const QStringView name = next(attribute.qualifiedName.size());
                m_rows.m_attributes.push_back({name, next(attribute.value.size())});
            }
        }
    }

    XmlRows take()
    {
        // The attribute vector no longer grows, so pointers into it stay valid; moving the vector
        // keeps its buffer.
        const XmlRow::Attribute *const first = m_rows.m_attributes.data();
        m_rows.m_rows.reserve(m_rowStarts.size());
        for (std::size_t row = 0; row < m_rowStarts.size(); ++row) {
            // A row ends where the next one starts, the last one at the end of the vector; a row
            // without attributes gets an equal begin and end.
            const std::size_t end =
                row + 1 < m_rowStarts.size() ? m_rowStarts[row + 1] : m_rows.m_attributes.size();
            m_rows.m_rows.push_back(XmlRow(first + m_rowStarts[row], first + end));
        }
        return std::move(m_rows);
    }

private:
    XmlRows m_rows;
    int m_depth = 0;
    std::vector<std::size_t> m_rowStarts;
    struct DecodedValue
    {
        std::size_t attribute;
        qsizetype offset;
        qsizetype size;
    };
    std::vector<DecodedValue> m_decodedValues;
};

namespace {

template <typename Document>
XmlRows collectRows(const Document &xml, QString text)
{
    // A blank text has no rows and reaches neither reader.
    if (xml.trimmed().isEmpty())
        return {};
    XmlRowsBuilder quick(std::move(text));
    if (quick.scan())
        return quick.take();
    // The quick scanner declined; the full reader decides whether the document is well-formed and
    // gives the position of the failure.
    XmlReadFailure error;
    const std::optional<XmlElement> root = readXmlTreeFully(xml, &error);
    if (!root)
        throw XmlParseError(u"XML error at line %1, column %2: %3"_s.arg(error.line)
                                .arg(error.column)
                                .arg(error.message));
    // This builder has no document text: every view points into its decoded text.
    XmlRowsBuilder full({});
    full.fill(*root);
    return full.take();
}

} // namespace

XmlRows readXmlRows(const QString &xml)
{
    return collectRows(xml, xml);
}

XmlRows readXmlRows(const QByteArray &xml)
{
    // Bytes that are not strict UTF-8 reach the quick scanner as an empty text; the full reader
    // still gets the raw bytes.
    return collectRows(xml, decodeUtf8Strictly(xml).value_or(QString()));
}

QByteArray readXmlFile(const QString &path)
{
    QFile file(path);
    // The message carries the path and the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        throw XmlParseError(u"Cannot open %1: %2"_s.arg(path, file.errorString()));
    return file.readAll();
}
