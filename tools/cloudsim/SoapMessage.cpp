/*
 * Parses SOAP 1.1 request envelopes and writes SOAP responses and faults. parseSoapRequest reads
 * every Body entry with readEntry, takes the first entry as the call and resolves its href
 * parameters against the ids of all entries. The writers share envelope, which declares the
 * namespace prefixes and wraps whatever body its callback writes.
 */
#include "tools/cloudsim/SoapMessage.h"

#include <QList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
const QString EnvelopeNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
const QString InstanceNs = u"http://www.w3.org/2001/XMLSchema-instance"_s;

struct Value
{
    QString text;
    QString href; // "#id" reference to a multi-reference element
    bool nil = false;
};

struct BodyEntry
{
    QString name;
    QString ns;
    QString id;
    QString text; // for a multi-reference value
    QList<std::pair<QString, Value>> children;
};

// Reads the text of a parameter element, whatever markup it holds.
QString readText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Must be called with the reader on the entry's start element, and it stops at the matching end
// element. readText consumes each child up to and including the child's end tag, so the next end
// element seen belongs to the entry itself.
BodyEntry readEntry(QXmlStreamReader &xml)
{
    BodyEntry entry;
    entry.name = xml.name().toString();
    entry.ns = xml.namespaceUri().toString();
    entry.id = xml.attributes().value("id"_L1).toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            break;
        // Character data directly inside the entry, whitespace between children included, forms
        // the value of a multi-reference entry.
        if (xml.isCharacters())
            entry.text += xml.text();
        if (!xml.isStartElement())
            continue;
        Value value;
        const QXmlStreamAttributes attributes = xml.attributes();
        value.href = attributes.value("href"_L1).toString();
        const QString nil = attributes.value(InstanceNs, "nil"_L1).toString();
        // xsi:nil counts only when it is "true" or "1", the two true forms of an XML Schema
        // boolean.
        value.nil = nil == "true"_L1 || nil == "1"_L1;
        const QString name = xml.name().toString();
        value.text = readText(xml);
        entry.children.append({name, value});
    }
    return entry;
}

QByteArray envelope(const std::function<void(QXmlStreamWriter &)> &body)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // Prefixes declared before the first start element are written on the Envelope element, so the
    // body can use them without declaring them again.
    xml.writeNamespace(EnvelopeNs, u"SOAP-ENV"_s);
    xml.writeNamespace(u"http://www.w3.org/2001/XMLSchema"_s, u"xsd"_s);
    xml.writeNamespace(InstanceNs, u"xsi"_s);
    xml.writeNamespace(u"http://schemas.xmlsoap.org/soap/encoding/"_s, u"SOAP-ENC"_s);
    xml.writeStartElement(EnvelopeNs, u"Envelope"_s);
    xml.writeAttribute(EnvelopeNs, u"encodingStyle"_s,
                       u"http://schemas.xmlsoap.org/soap/encoding/"_s);
    xml.writeStartElement(EnvelopeNs, u"Body"_s);
    body(xml);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray response(const QString &ns, const QString &operation, const QString &type,
                    const QString &value)
{
    return envelope([&](QXmlStreamWriter &xml) {
        // The operation's namespace gets the prefix ns1 on the response element; for example,
        // operation "login" yields ns1:loginResponse holding an unqualified return element typed
        // with xsi:type.
        xml.writeNamespace(ns, u"ns1"_s);
        xml.writeStartElement(ns, operation + u"Response"_s);
        xml.writeStartElement(u"return"_s);
        xml.writeAttribute(InstanceNs, u"type"_s, type);
        xml.writeCharacters(value);
        xml.writeEndElement();
        xml.writeEndElement();
    });
}
} // namespace

bool parseSoapRequest(const QByteArray &body, SoapCall *call, QString *error)
{
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || xml.name() != "Envelope"_L1 ||
        xml.namespaceUri() != EnvelopeNs) {
        *error = xml.hasError() ? xml.errorString() : u"not a SOAP 1.1 envelope"_s;
        return false;
    }
    QList<BodyEntry> entries;
    bool sawBody = false;
    // Children of Envelope other than Body, such as a Header, are skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() == "Body"_L1 && xml.namespaceUri() == EnvelopeNs) {
            sawBody = true;
            while (xml.readNextStartElement())
                entries.append(readEntry(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    // Draining the rest of the document surfaces well-formedness errors after the Body, which
    // would otherwise go unnoticed.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError()) {
        *error = xml.errorString();
        return false;
    }
    if (!sawBody || entries.isEmpty()) {
        *error = u"the envelope has no body entry"_s;
        return false;
    }
    // The call is the first body entry; the others can only be multi-reference values.
    const BodyEntry &entry = entries.first();
    call->operation = entry.name;
    call->ns = entry.ns;
    for (const auto &[name, value] : entry.children) {
        QString text = value.text;
        // Example: <count href="#id1"/> with another entry <item id="id1">42</item> gives count
        // the text "42". When several entries share the id, the last one wins; when none matches,
        // the element's own text is kept.
        if (value.href.startsWith(u'#')) {
            const QString id = value.href.mid(1);
            for (const BodyEntry &other : entries) {
                if (other.id == id)
                    text = other.text;
            }
        }
        call->parameters.insert(name, text);
        // Nil is recorded apart from the text, in call->nil.
        if (value.nil)
            call->nil.insert(name, true);
    }
    return true;
}

QByteArray soapIntResponse(const QString &ns, const QString &operation, int value)
{
    return response(ns, operation, u"xsd:int"_s, QString::number(value));
}

QByteArray soapTextResponse(const QString &ns, const QString &operation, const QString &value)
{
    return response(ns, operation, u"xsd:string"_s, value);
}

QByteArray soapFault(const QString &faultcode, const QString &faultstring)
{
    return envelope([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(EnvelopeNs, u"Fault"_s);
        // The code is given the envelope prefix, so "Server" is written as "SOAP-ENV:Server".
        xml.writeTextElement(u"faultcode"_s, u"SOAP-ENV:"_s + faultcode);
        xml.writeTextElement(u"faultstring"_s, faultstring);
        xml.writeEndElement();
    });
}

} // namespace cloudsim
