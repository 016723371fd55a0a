/*
 * Builds an XmlElement tree from a document in one of two ways. scanPlainXml feeds the quick
 * scanner's reports to TreeSink, which shares one copy of each repeated name; readXmlTreeFully
 * runs QXmlStreamReader through buildTree, which keeps the open elements on a stack and attaches
 * each closed one to its parent. readXmlTree tries the quick scan first and uses the full reader
 * only when that yields nothing, so only the full reader fills in an error. Text is kept as pieces
 * tagged with the number of children before them, which text() interleaves with the children's
 * text.
 */
#include "model/XmlTree.h"

#include "model/PlainXmlScanner.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

// An absent attribute and an empty value both give the empty text.
QString XmlElement::attribute(QStringView qualifiedName) const
{
    for (const XmlAttribute &attribute : attributes)
        if (attribute.qualifiedName == qualifiedName)
            return attribute.value;
    return {};
}

QString XmlElement::attributeNS(QStringView namespaceUri, QStringView localName) const
{
    for (const XmlAttribute &attribute : attributes)
        if (attribute.namespaceUri == namespaceUri && attribute.localName == localName)
            return attribute.value;
    return {};
}

// An empty localName matches the first child of any name.
const XmlElement *XmlElement::firstChild(QStringView localName) const
{
    for (const XmlElement &child : children)
        if (localName.isEmpty() || child.localName == localName)
            return &child;
    return nullptr;
}

QString XmlElement::text() const
{
    // A single piece with no children is returned without building a new text.
    if (children.empty() && texts.size() == 1)
        return texts.front().second;
    QString all;
    std::size_t piece = 0;
    // The loop runs once more than there are children so pieces after the last child are included;
    // e.g. texts (0,"a") and (1,"c") around one child reading "b" give "abc".
    for (std::size_t child = 0; child <= children.size(); ++child) {
        for (; piece < texts.size() && texts[piece].first == child; ++piece)
            all += texts[piece].second;
        if (child < children.size())
            all += children[child].text();
    }
    return all;
}

void XmlElement::appendText(QStringView piece)
{
    if (piece.isEmpty())
        return;
    // Pieces with no child between them merge: "a" then "b" before any child become the single
    // piece (0,"ab").
    if (!texts.empty() && texts.back().first == children.size())
        texts.back().second += piece;
    else
        texts.emplace_back(children.size(), piece.toString());
}

void XmlElement::appendText(QString &&piece)
{
    if (piece.isEmpty())
        return;
    if (!texts.empty() && texts.back().first == children.size())
        texts.back().second += piece;
    else
        texts.emplace_back(children.size(), std::move(piece));
}

namespace {

std::optional<XmlElement> buildTree(QXmlStreamReader &reader, XmlReadFailure *error)
{
    // Elements are held by value and moved into their parent once closed.
    std::vector<XmlElement> open; // the elements not yet closed, innermost last
    std::optional<XmlElement> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlElement element;
            element.namespaceUri = reader.namespaceUri().toString();
            element.localName = reader.name().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.attributes.append(
                    {attribute.qualifiedName().toString(), attribute.namespaceUri().toString(),
                     attribute.name().toString(), attribute.value().toString()});
            open.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement: {
            // The reader reports an end only for an element it reported open, so the stack is
            // never empty here.
            XmlElement element = std::move(open.back());
            open.pop_back();
            // The element that empties the stack is the root.
            if (open.empty())
                root = std::move(element);
            else
                open.back().children.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::Characters:
            // Text outside the root element is dropped.
            if (!open.empty())
                open.back().appendText(reader.text());
            break;
        case QXmlStreamReader::EntityReference:
            // Raising an error stops the reader, so the loop ends and the unresolved entity fails
            // the read instead of being skipped.
            reader.raiseError(u"Unknown entity \"%1\""_s.arg(reader.name()));
            break;
        default:
            break;
        }
    }
    // A document without any element fails as well, even when the reader saw no error.
    if (!reader.hasError() && root)
        return root;
    // The line and column are where reading stopped.
    if (error)
        *error = {reader.hasError() ? reader.errorString() : u"No document element"_s,
                  reader.lineNumber(), reader.columnNumber()};
    return std::nullopt;
}

// Builds the tree from the quick reader's report.
class TreeSink final : public XmlScanSink
{
public:
    void startElement(QStringView namespaceUri, QStringView localName,
                      std::span<const ScannedAttribute> attributes) override
    {
        // The first element becomes the root; every later one becomes a child of the innermost
        // open element.
        XmlElement &element =
            m_open.empty() ? m_root.emplace() : m_open.back()->children.emplace_back();
        // Open elements never move: only the innermost one gains children.
        m_open.push_back(&element);
        intern(namespaceUri, element.namespaceUri);
        intern(localName, element.localName);
        element.attributes.reserve(qsizetype(attributes.size()));
        for (const ScannedAttribute &scanned : attributes) {
            XmlAttribute &attribute = element.attributes.emplace_back();
            intern(scanned.qualifiedName, attribute.qualifiedName);
            // A local name as long as the qualified name means there is no prefix ("type" against
            // "xsi:type"), so both are the same text.
            if (scanned.localName.size() == scanned.qualifiedName.size())
                attribute.localName = attribute.qualifiedName; // one text, shared
            else
                intern(scanned.localName, attribute.localName);
            intern(scanned.namespaceUri, attribute.namespaceUri);
            // Values are not shared; each is copied.
            attribute.value = scanned.value.toString();
        }
    }
    void text(QString &&piece) override { m_open.back()->appendText(std::move(piece)); }
    void endElement() override { m_open.pop_back(); }

    std::optional<XmlElement> take() { return std::move(m_root); }

private:
    // Sets `out` to one shared copy of each name: documents repeat the same few names many
    // times, and sharing spares the copies. The names every service answer has are
    // shared from the start.
    void intern(QStringView name, QString &out)
    {
        // An empty name leaves out as it is.
        if (name.isEmpty())
            return;
        const auto same = [name](const QString &known) {
            return known.size() == name.size() && known == name;
        };
        static const QString soapNames[] = {
            u"Envelope"_s,
            u"Body"_s,
            u"return"_s,
            u"SOAP-ENV:encodingStyle"_s,
            u"encodingStyle"_s,
            u"xsi:type"_s,
            u"type"_s,
            u"http://schemas.xmlsoap.org/soap/envelope/"_s,
            u"http://www.w3.org/2001/XMLSchema-instance"_s,
        };
        // The fixed SOAP names are checked before the learned ones.
        for (const QString &known : soapNames) {
            if (same(known)) {
                out = known;
                return;
            }
        }
        // Elements of one kind list their attributes in the same order: the name after the
        // last one found is nearly always the next one asked for.
        if (m_nextName < m_names.size() && same(m_names[m_nextName])) {
            // Advancing the cursor lets a row of attributes a, b, c be matched with one comparison
            // each.
            out = m_names[m_nextName++];
            return;
        }
        // On a hit elsewhere the cursor continues after the found name.
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (same(m_names[i])) {
                m_nextName = i + 1;
                out = m_names[i];
                return;
            }
        }
        out = name.toString();
        // At most 64 names are learned; past that each new name is copied every time it appears.
        if (m_names.size() < 64) {
            m_names.push_back(out);
            m_nextName = m_names.size();
        }
    }

    std::optional<XmlElement> m_root;
    std::vector<XmlElement *> m_open; // innermost last
    std::vector<QString> m_names;
    std::size_t m_nextName = 0;
};

} // namespace

std::optional<XmlElement> scanPlainXml(const QByteArray &document)
{
    // Bytes that are not strict UTF-8 give no tree, so readXmlTree moves on to the full reader.
    const std::optional<QString> text = decodeUtf8Strictly(document);
    return text ? scanPlainXml(QStringView(*text)) : std::nullopt;
}

std::optional<XmlElement> scanPlainXml(QStringView document)
{
    TreeSink sink;
    // The scanner declining gives no tree and no reason.
    if (!scanPlainXml(document, sink))
        return std::nullopt;
    return sink.take();
}

std::optional<XmlElement> readXmlTreeFully(const QByteArray &document, XmlReadFailure *error)
{
    // Given bytes, the reader works out the encoding from the document itself.
    QXmlStreamReader reader(document);
    return buildTree(reader, error);
}

std::optional<XmlElement> readXmlTreeFully(const QString &document, XmlReadFailure *error)
{
    QXmlStreamReader reader(document);
    return buildTree(reader, error);
}

std::optional<XmlElement> readXmlTree(const QByteArray &document, XmlReadFailure *error)
{
    // A successful quick scan leaves error untouched.
    if (std::optional<XmlElement> plain = scanPlainXml(document))
        return plain;
    return readXmlTreeFully(document, error);
}

std::optional<XmlElement> readXmlTree(const QString &document, XmlReadFailure *error)
{
    if (std::optional<XmlElement> plain = scanPlainXml(QStringView(document)))
        return plain;
    return readXmlTreeFully(document, error);
}
