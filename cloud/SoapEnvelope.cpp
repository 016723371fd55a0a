/*
 * Encodes and decodes the SOAP envelopes of both sides: the client builds requests and reads
 * answers, and the server side reads requests and builds answers or faults. Building appends text
 * straight into a QByteArray between a fixed head and tail, passing every value through
 * appendEscaped. Parsing reads the whole document into an XmlElement tree, takes the Body's first
 * child as the call or answer, follows href references and converts values by the operation's
 * SoapType. Each failure becomes a WebServiceError with a readable message.
 */
#include "cloud/SoapEnvelope.h"

#include "cloud/WebServiceError.h"
#include "model/XmlTree.h"

using namespace Qt::StringLiterals;

namespace {

// isNil looks the nil attribute up by this namespace URI rather than by prefix, so whatever prefix
// an answer declares for it is accepted.
const QString xsiNs = u"http://www.w3.org/2001/XMLSchema-instance"_s;

QString operationName(const SoapOperation &operation)
{
    return QString::fromLatin1(operation.name);
}

// Everything up to the body's content. The envelope is written by hand rather than
// through a generic XML writer: requests are built thousands of times during a login.
constexpr QByteArrayView envelopeHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
    "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>";
constexpr QByteArrayView envelopeTail = "</SOAP-ENV:Body></SOAP-ENV:Envelope>\n";

// Appends text as XML character data in UTF-8. Characters XML cannot carry at all are
// left out; a carriage return is written as a reference so that it arrives unchanged.
void appendEscaped(QByteArray &out, const QString &text)
{
    // Works on UTF-8 bytes: every character it replaces is ASCII, and the bytes of multi-byte
    // sequences are all 0x80 or above, so they never match an ASCII case.
    const QByteArray utf8 = text.toUtf8();
    // run marks the first byte not yet copied; flush copies the bytes up to end, appends the
    // replacement and moves run past the single replaced byte.
    qsizetype run = 0;
    const auto flush = [&](qsizetype end, QByteArrayView replacement) {
        out.append(QByteArrayView(utf8).sliced(run, end - run));
        out.append(replacement);
        run = end + 1;
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '<')
            flush(i, "&lt;");
        else if (c == '>')
            flush(i, "&gt;");
        else if (c == '&')
            flush(i, "&amp;");
        else if (c == '"')
            flush(i, "&quot;");
        else if (c == '\r')
            flush(i, "&#13;");
        else if (c < 0x20 && c != '\t' && c != '\n')
            flush(i, {});
        else if (c == 0xEF && i + 2 < utf8.size() &&
                 static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
                 (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
            flush(i, {}); // U+FFFE and U+FFFF
            // flush moved run past one byte only, but the character takes three, so copying
            // resumes after it and the loop skips its other two bytes.
            run = i + 3;
            i += 2;
        }
    }
    // Copies what follows the last replaced byte, or the whole text when nothing needed replacing.
    out.append(QByteArrayView(utf8).sliced(run));
}

// The call or answer element, in the service's namespace, declared on the element itself.
void startServiceElement(QByteArray &out, const SoapService &service, QByteArrayView name)
{
    // The envelope head does not declare the NS1 prefix, so each call or answer element declares
    // it itself.
    out += "<NS1:";
    out += name;
    out += " xmlns:NS1=\"";
    appendEscaped(out, QString::fromLatin1(service.targetNamespace));
    out += "\">";
}

void endServiceElement(QByteArray &out, QByteArrayView name)
{
    out += "</NS1:";
    out += name;
    out += '>';
}

void appendTypedElement(QByteArray &out, QByteArrayView name, SoapType type, const QString &text)
{
    out += '<';
    out += name;
    out += " xsi:type=\"";
    // Type names are plain ASCII, so the Latin-1 conversion loses nothing.
    out += soapTypeName(type).toLatin1();
    out += "\">";
    appendEscaped(out, text);
    out += "</";
    out += name;
    out += '>';
}

void appendTextElement(QByteArray &out, QByteArrayView name, const QString &text)
{
    out += '<';
    out += name;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += name;
    out += '>';
}

QString valueText(const QVariant &value, SoapType type, const char *name)
{
    // A string parameter takes any value's text; an int parameter must convert, so "42" is written
    // as 42 while "4x" raises before anything is sent.
    if (type == SoapType::String)
        return value.toString();
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw WebServiceError(u"Parameter %1 needs an integer, not \"%2\""_s.arg(
            QLatin1String(name), value.toString()));
    return QString::number(number);
}

XmlElement parseDocument(const QByteArray &data)
{
    XmlReadFailure error;
    std::optional<XmlElement> root = readXmlTree(data, &error);
    // The reader's failure position goes into the message so a malformed answer can be located.
    if (!root)
        throw WebServiceError(
            u"Unreadable answer from the service: %1 (line %2, column %3)"_s.arg(error.message)
                .arg(error.line)
                .arg(error.column));
    return std::move(*root);
}

const XmlElement &soapBody(const XmlElement &envelope)
{
    const XmlElement *body = envelope.firstChild(u"Body");
    // Rejects a root other than Envelope as well as an Envelope without a Body child.
    if (envelope.localName != u"Envelope"_s || !body)
        throw WebServiceError(u"Unreadable answer from the service: no SOAP envelope"_s);
    return *body;
}

const XmlElement *findById(const XmlElement &parent, const QString &id)
{
    // Depth first: a node is checked before its descendants, and the first element with that id
    // anywhere below the parent wins.
    for (const XmlElement &child : parent.children) {
        if (child.attribute(u"id") == id)
            return &child;
        if (const XmlElement *found = findById(child, id))
            return found;
    }
    return nullptr;
}

// Follows a SOAP-encoding reference (href="#id") to the element that holds the value.
const XmlElement &resolveReference(const XmlElement &body, const XmlElement &element)
{
    const QString href = element.attribute(u"href");
    // An element without an href, or with one not starting with '#', holds its value itself.
    if (!href.startsWith(u'#'))
        return element;
    // "#v1" looks for id "v1" across the whole body, since the referenced element may sit outside
    // the answer element.
    if (const XmlElement *target = findById(body, href.mid(1)))
        return *target;
    throw WebServiceError(u"Unreadable answer from the service: missing value %1"_s.arg(href));
}

bool isNil(const XmlElement &element)
{
    const QString nil = element.attributeNS(xsiNs, u"nil");
    // Accepts both spellings xsd:boolean allows for true; any other value means the element's text
    // counts.
    return nil == u"true"_s || nil == u"1"_s;
}

QVariant convertValue(const XmlElement &element, SoapType type)
{
    // A nil element reads as empty text, which becomes "" for a string and 0 for an int below.
    const QString text = isNil(element) ? QString() : element.text();
    if (type == SoapType::String)
        return text;
    const QString trimmed = text.trimmed();
    // An empty or whitespace-only int value, such as <return/>, reads as 0 rather than raising.
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    if (!ok)
        throw WebServiceError(u"Unreadable answer from the service: \"%1\" is not an integer"_s.arg(
            trimmed.left(80)));
    return number;
}

QString childText(const XmlElement &parent, QStringView name)
{
    const XmlElement *child = parent.firstChild(name);
    // A missing child gives an empty string, which faultMessage treats as absent.
    return child ? child->text().trimmed() : QString();
}

QString faultMessage(const XmlElement &fault)
{
    const QString faultString = childText(fault, u"faultstring");
    // With no fault string the code stands in, giving for example "SOAP fault SOAP-ENV:Server".
    return faultString.isEmpty() ? u"SOAP fault %1"_s.arg(childText(fault, u"faultcode"))
                                 : faultString;
}

} // namespace

QByteArray buildSoapRequest(const SoapService &service, const SoapOperation &operation,
                            const QVariantList &args)
{
    // The count is checked before any text is written, so a wrong call never yields a partial
    // envelope.
    if (args.size() != qsizetype(operation.parameters.size()))
        throw WebServiceError(u"%1 takes %2 parameters, %3 given"_s.arg(operationName(operation))
                                  .arg(operation.parameters.size())
                                  .arg(args.size()));
    QByteArray data;
    // Only a starting capacity; longer requests still grow the buffer.
    data.reserve(1024);
    data += envelopeHead;
    startServiceElement(data, service, operation.name);
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Arguments pair with parameters by position; the element names and types come from the
        // table, never from the caller.
        const SoapParameter &parameter = operation.parameters[size_t(i)];
        appendTypedElement(data, parameter.name, parameter.type,
                           valueText(args.at(i), parameter.type, parameter.name));
    }
    endServiceElement(data, operation.name);
    data += envelopeTail;
    return data;
}

QVariant parseSoapResponse(const QByteArray &answer, SoapType result)
{
    const XmlElement envelope = parseDocument(answer);
    const XmlElement &body = soapBody(envelope);
    // The first child element, whatever its name: either the answer element or a Fault.
    const XmlElement *content = body.firstChild();
    if (!content)
        throw WebServiceError(u"Unreadable answer from the service: empty SOAP body"_s);
    if (content->localName == u"Fault"_s)
        throw WebServiceError(faultMessage(*content));
    // The value is the answer element's first child whatever it is called, as with the "return"
    // element buildSoapResponse writes.
    const XmlElement *value = content->firstChild();
    if (!value)
        throw WebServiceError(
            u"Unreadable answer from the service: %1 carries no return value"_s.arg(
                content->localName));
    // References resolve against the whole body, so an href value is converted from its target
    // element.
    return convertValue(resolveReference(body, *value), result);
}

std::optional<QString> soapFaultString(const QByteArray &answer)
{
    // Checks each step itself instead of using parseDocument and soapBody, so an error page that
    // is not a SOAP envelope gives nullopt rather than an exception from those helpers.
    const std::optional<XmlElement> envelope = readXmlTree(answer);
    if (!envelope || envelope->localName != u"Envelope"_s)
        return std::nullopt;
    const XmlElement *body = envelope->firstChild(u"Body");
    const XmlElement *fault = body ? body->firstChild(u"Fault") : nullptr;
    if (!fault)
        return std::nullopt;
    return faultMessage(*fault);
}

SoapRequest parseSoapRequest(const SoapService &service, const QByteArray &envelope)
{
    const XmlElement document = parseDocument(envelope);
    const XmlElement *call = soapBody(document).firstChild();
    if (!call)
        throw WebServiceError(u"Empty SOAP body"_s);
    // The operation is chosen by the call element's local name alone; its namespace is recorded
    // but never checked against the service.
    const SoapOperation *operation = service.find(call->localName);
    if (!operation)
        throw WebServiceError(u"Unknown operation %1"_s.arg(call->localName));
    SoapRequest request{call->localName, call->namespaceUri, {}};
    for (const SoapParameter &parameter : operation->parameters) {
        // Arguments are matched by element name, so their order in the envelope does not matter
        // and unknown elements are ignored; args still follow the table's order.
        const XmlElement *element = call->firstChild(QString::fromLatin1(parameter.name));
        if (!element)
            throw WebServiceError(u"Parameter %1 is missing"_s.arg(QLatin1String(parameter.name)));
        request.args.append(convertValue(*element, parameter.type));
    }
    return request;
}

QByteArray buildSoapResponse(const SoapService &service, const SoapOperation &operation,
                             const QVariant &value)
{
    // An operation named X answers in an element XResponse whose single child is return.
    const QByteArray element = QByteArray(operation.name) + "Response";
    QByteArray data = envelopeHead.toByteArray();
    startServiceElement(data, service, element);
    // valueText raises when an int operation is given a value that does not convert to int.
    appendTypedElement(data, "return", operation.result,
                       valueText(value, operation.result, "return"));
    endServiceElement(data, element);
    data += envelopeTail;
    return data;
}

QByteArray buildSoapFault(const QString &faultCode, const QString &faultString)
{
    QByteArray data = envelopeHead.toByteArray();
    // A fault carries no service element; faultcode and faultstring sit unqualified inside it,
    // where faultMessage looks for them.
    data += "<SOAP-ENV:Fault>";
    appendTextElement(data, "faultcode", faultCode);
    appendTextElement(data, "faultstring", faultString);
    data += "</SOAP-ENV:Fault>";
    data += envelopeTail;
    return data;
}

QString soapActionFromHeader(const QByteArray &headerValue)
{
    QString action = QString::fromUtf8(headerValue).trimmed();
    // Strips one pair of surrounding quotes; the size check keeps a lone '"' from counting as both
    // ends, so it stays as it is.
    if (action.size() >= 2 && action.startsWith(u'"') && action.endsWith(u'"'))
        action = action.mid(1, action.size() - 2);
    return action;
}
