#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// The quick reader of plain UTF-8 documents, reporting what it reads to a sink instead of
// building anything itself, so that each caller keeps only what it needs.

struct ScannedAttribute
{
    QStringView qualifiedName;
    QStringView namespaceUri;
    QStringView localName;
    QStringView value;       // decoded
    bool inDocument = false; // `value` is a slice of the scanned text itself
};

class XmlScanSink
{
public:
    virtual ~XmlScanSink() = default;
    // Every view is valid only during the call. Namespace declarations are not among the
    // attributes.
    virtual void startElement(QStringView namespaceUri, QStringView localName,
                              std::span<const ScannedAttribute> attributes) = 0;
    // Decoded character data; adjacent pieces may come in several calls.
    virtual void text(QString &&piece) = 0;
    virtual void endElement() = 0;
};

// Reads the whole document into `sink`. False for anything outside plain documents (DTDs,
// processing instructions, unusual names, errors): the sink may then have seen part of
// it, and the caller goes to the full reader.
bool scanPlainXml(QStringView document, XmlScanSink &sink);

// The text of UTF-8 bytes; nullopt when they are not valid UTF-8.
std::optional<QString> decodeUtf8Strictly(const QByteArray &document);
