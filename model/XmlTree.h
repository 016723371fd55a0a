#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// A small read-only element tree of an XML document with namespaces resolved: what the
// service messages need, without a DOM's cost.

struct XmlAttribute
{
    QString qualifiedName;
    QString namespaceUri;
    QString localName;
    QString value;

    bool operator==(const XmlAttribute &) const = default;
};

struct XmlElement
{
    QString namespaceUri;
    QString localName;
    QList<XmlAttribute> attributes; // namespace declarations are not among them
    std::vector<XmlElement> children;
    // Character data, each piece with the number of child elements before it; adjacent
    // pieces are kept merged.
    std::vector<std::pair<std::size_t, QString>> texts;

    // Empty when there is no such attribute.
    QString attribute(QStringView qualifiedName) const;
    QString attributeNS(QStringView namespaceUri, QStringView localName) const;
    // The first child element, or the first with that local name; null when none.
    const XmlElement *firstChild(QStringView localName = {}) const;
    // All character data of the element and its descendants, in document order.
    QString text() const;
    void appendText(QStringView piece);
    void appendText(QString &&piece);

    bool operator==(const XmlElement &) const = default;
};

struct XmlReadFailure
{
    QString message;
    qint64 line = 0;
    qint64 column = 0;
};

// The root element of a whole document, or nullopt with the reason in `error`. Plain
// documents take a quick path; anything else goes through Qt's full XML reader. Bytes
// are read in their declared encoding; a QString is already decoded.
std::optional<XmlElement> readXmlTree(const QByteArray &document, XmlReadFailure *error = nullptr);
std::optional<XmlElement> readXmlTree(const QString &document, XmlReadFailure *error = nullptr);

// The two paths on their own, so that they can be compared. The quick one returns
// nullopt for anything outside plain UTF-8 documents (DTDs, processing instructions,
// other encodings, unusual names, errors), leaving those to the full reader.
std::optional<XmlElement> scanPlainXml(const QByteArray &document);
std::optional<XmlElement> scanPlainXml(QStringView document);
std::optional<XmlElement> readXmlTreeFully(const QByteArray &document, XmlReadFailure *error);
std::optional<XmlElement> readXmlTreeFully(const QString &document, XmlReadFailure *error);
