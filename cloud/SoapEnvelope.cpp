#include "cloud/SoapEnvelope.h"

#include "cloud/WebServiceError.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

const QString envelopeNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
const QString encodingNs = u"http://schemas.xmlsoap.org/soap/encoding/"_s;
const QString xsdNs = u"http://www.w3.org/2001/XMLSchema"_s;
const QString xsiNs = u"http://www.w3.org/2001/XMLSchema-instance"_s;

QString operationName(const SoapOperation &operation)
{
    return QString::fromLatin1(operation.name);
}

// Opens Envelope and Body; the caller writes the body's content and ends the document.
void startEnvelope(QXmlStreamWriter &xml)
{
    xml.writeStartDocument();
    xml.writeNamespace(envelopeNs, u"SOAP-ENV"_s);
    xml.writeNamespace(xsdNs, u"xsd"_s);
    xml.writeNamespace(xsiNs, u"xsi"_s);
    xml.writeNamespace(encodingNs, u"SOAP-ENC"_s);
    xml.writeStartElement(envelopeNs, u"Envelope"_s);
    xml.writeAttribute(envelopeNs, u"encodingStyle"_s, encodingNs);
    xml.writeStartElement(envelopeNs, u"Body"_s);
}

// The call or answer element, in the service's namespace, declared on the element itself.
void startServiceElement(QXmlStreamWriter &xml, const SoapService &service, const QString &name)
{
    xml.writeStartElement(u"NS1:"_s + name);
    xml.writeAttribute(u"xmlns:NS1"_s, QString::fromLatin1(service.targetNamespace));
}

QString valueText(const QVariant &value, SoapType type, const char *name)
{
    if (type == SoapType::String)
        return value.toString();
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw WebServiceError(u"Parameter %1 needs an integer, not \"%2\""_s.arg(
            QLatin1String(name), value.toString()));
    return QString::number(number);
}

void writeTypedElement(QXmlStreamWriter &xml, const QString &name, SoapType type,
                       const QString &text)
{
    xml.writeStartElement(name);
    xml.writeAttribute(xsiNs, u"type"_s, soapTypeName(type));
    xml.writeCharacters(text);
    xml.writeEndElement();
}

QDomDocument parseDocument(const QByteArray &data)
{
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, true, &error, &line, &column))
        throw WebServiceError(
            u"Unreadable answer from the service: %1 (line %2, column %3)"_s.arg(error)
                .arg(line)
                .arg(column));
    return document;
}

QDomElement firstChildElement(const QDomElement &parent, const QString &localName = {})
{
    for (auto child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        if (localName.isEmpty() || child.localName() == localName)
            return child;
    return {};
}

QDomElement soapBody(const QDomDocument &document)
{
    const QDomElement envelope = document.documentElement();
    const QDomElement body = firstChildElement(envelope, u"Body"_s);
    if (envelope.localName() != u"Envelope"_s || body.isNull())
        throw WebServiceError(u"Unreadable answer from the service: no SOAP envelope"_s);
    return body;
}

QDomElement findById(const QDomElement &parent, const QString &id)
{
    for (auto child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.attribute(u"id"_s) == id)
            return child;
        if (const QDomElement found = findById(child, id); !found.isNull())
            return found;
    }
    return {};
}

// Follows a SOAP-encoding reference (href="#id") to the element that holds the value.
QDomElement resolveReference(const QDomElement &body, const QDomElement &element)
{
    const QString href = element.attribute(u"href"_s);
    if (!href.startsWith(u'#'))
        return element;
    const QDomElement target = findById(body, href.mid(1));
    if (!target.isNull())
        return target;
    throw WebServiceError(u"Unreadable answer from the service: missing value %1"_s.arg(href));
}

bool isNil(const QDomElement &element)
{
    const QString nil = element.attributeNS(xsiNs, u"nil"_s);
    return nil == u"true"_s || nil == u"1"_s;
}

QVariant convertValue(const QDomElement &element, SoapType type)
{
    const QString text = isNil(element) ? QString() : element.text();
    if (type == SoapType::String)
        return text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    if (!ok)
        throw WebServiceError(u"Unreadable answer from the service: \"%1\" is not an integer"_s.arg(
            trimmed.left(80)));
    return number;
}

QString faultMessage(const QDomElement &fault)
{
    const QString faultString = firstChildElement(fault, u"faultstring"_s).text().trimmed();
    const QString faultCode = firstChildElement(fault, u"faultcode"_s).text().trimmed();
    return faultString.isEmpty() ? u"SOAP fault %1"_s.arg(faultCode) : faultString;
}

} // namespace

QByteArray buildSoapRequest(const SoapService &service, const SoapOperation &operation,
                            const QVariantList &args)
{
    if (args.size() != qsizetype(operation.parameters.size()))
        throw WebServiceError(u"%1 takes %2 parameters, %3 given"_s.arg(operationName(operation))
                                  .arg(operation.parameters.size())
                                  .arg(args.size()));
    QByteArray data;
    QXmlStreamWriter xml(&data);
    startEnvelope(xml);
    startServiceElement(xml, service, operationName(operation));
    for (qsizetype i = 0; i < args.size(); ++i) {
        const SoapParameter &parameter = operation.parameters[size_t(i)];
        writeTypedElement(xml, QString::fromLatin1(parameter.name), parameter.type,
                          valueText(args.at(i), parameter.type, parameter.name));
    }
    xml.writeEndDocument();
    return data;
}

QVariant parseSoapResponse(const QByteArray &answer, SoapType result)
{
    const QDomDocument document = parseDocument(answer);
    const QDomElement body = soapBody(document);
    const QDomElement content = firstChildElement(body);
    if (content.isNull())
        throw WebServiceError(u"Unreadable answer from the service: empty SOAP body"_s);
    if (content.localName() == u"Fault"_s)
        throw WebServiceError(faultMessage(content));
    const QDomElement value = firstChildElement(content);
    if (value.isNull())
        throw WebServiceError(
            u"Unreadable answer from the service: %1 carries no return value"_s.arg(
                content.localName()));
    return convertValue(resolveReference(body, value), result);
}

std::optional<QString> soapFaultString(const QByteArray &answer)
{
    QDomDocument document;
    if (!document.setContent(answer, true))
        return std::nullopt;
    const QDomElement envelope = document.documentElement();
    const QDomElement fault = firstChildElement(firstChildElement(envelope, u"Body"_s), u"Fault"_s);
    if (envelope.localName() != u"Envelope"_s || fault.isNull())
        return std::nullopt;
    return faultMessage(fault);
}

SoapRequest parseSoapRequest(const SoapService &service, const QByteArray &envelope)
{
    const QDomDocument document = parseDocument(envelope);
    const QDomElement call = firstChildElement(soapBody(document));
    if (call.isNull())
        throw WebServiceError(u"Empty SOAP body"_s);
    const SoapOperation *operation = service.find(call.localName());
    if (!operation)
        throw WebServiceError(u"Unknown operation %1"_s.arg(call.localName()));
    SoapRequest request{call.localName(), call.namespaceURI(), {}};
    for (const SoapParameter &parameter : operation->parameters) {
        const QDomElement element = firstChildElement(call, QString::fromLatin1(parameter.name));
        if (element.isNull())
            throw WebServiceError(u"Parameter %1 is missing"_s.arg(QLatin1String(parameter.name)));
        request.args.append(convertValue(element, parameter.type));
    }
    return request;
}

QByteArray buildSoapResponse(const SoapService &service, const SoapOperation &operation,
                             const QVariant &value)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    startEnvelope(xml);
    startServiceElement(xml, service, operationName(operation) + u"Response"_s);
    writeTypedElement(xml, u"return"_s, operation.result,
                      valueText(value, operation.result, "return"));
    xml.writeEndDocument();
    return data;
}

QByteArray buildSoapFault(const QString &faultCode, const QString &faultString)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    startEnvelope(xml);
    xml.writeStartElement(envelopeNs, u"Fault"_s);
    xml.writeTextElement(u"faultcode"_s, faultCode);
    xml.writeTextElement(u"faultstring"_s, faultString);
    xml.writeEndDocument();
    return data;
}

QString soapActionFromHeader(const QByteArray &headerValue)
{
    QString action = QString::fromUtf8(headerValue).trimmed();
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    return action;
}
