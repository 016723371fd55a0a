#include "model/XmlTree.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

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

const XmlElement *XmlElement::firstChild(QStringView localName) const
{
    for (const XmlElement &child : children)
        if (localName.isEmpty() || child.localName == localName)
            return &child;
    return nullptr;
}

QString XmlElement::text() const
{
    if (children.empty() && texts.size() == 1)
        return texts.front().second;
    QString all;
    std::size_t piece = 0;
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
            XmlElement element = std::move(open.back());
            open.pop_back();
            if (open.empty())
                root = std::move(element);
            else
                open.back().children.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back().appendText(reader.text());
            break;
        case QXmlStreamReader::EntityReference:
            reader.raiseError(u"Unknown entity \"%1\""_s.arg(reader.name()));
            break;
        default:
            break;
        }
    }
    if (!reader.hasError() && root)
        return root;
    if (error)
        *error = {reader.hasError() ? reader.errorString() : u"No document element"_s,
                  reader.lineNumber(), reader.columnNumber()};
    return std::nullopt;
}

} // namespace

std::optional<XmlElement> readXmlTreeFully(const QByteArray &document, XmlReadFailure *error)
{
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
