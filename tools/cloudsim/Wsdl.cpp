/*
 * Writes the WSDL 1.1 description of a SoapService with QXmlStreamWriter, in the order the format
 * expects: request and response messages for each operation, one portType, an rpc/encoded binding,
 * and one service with a single port. The sections link to each other only by name strings. An
 * operation X yields messages XRequest and XResponse, which the portType references as
 * tns:XRequest and tns:XResponse. The binding is named after the service plus "Binding" and is
 * referenced the same way from the port. The C strings of the service description are read as
 * Latin-1 through latin().
 */
#include "tools/cloudsim/Wsdl.h"

#include "cloud/ServiceOperations.h"

#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
const QString WsdlNs = u"http://schemas.xmlsoap.org/wsdl/"_s;
const QString SoapNs = u"http://schemas.xmlsoap.org/wsdl/soap/"_s;
const QString EncodingStyle = u"http://schemas.xmlsoap.org/soap/encoding/"_s;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// Input and output of every bound operation use SOAP encoding in the service's target namespace,
// so all operations share one body description.
void writeSoapBody(QXmlStreamWriter &xml, const QString &ns)
{
    xml.writeEmptyElement(SoapNs, u"body"_s);
    xml.writeAttribute(u"use"_s, u"encoded"_s);
    xml.writeAttribute(u"namespace"_s, ns);
    xml.writeAttribute(u"encodingStyle"_s, EncodingStyle);
}
} // namespace

QByteArray makeWsdl(const SoapService &service, const QString &endpoint)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // The namespaces are declared before the root element so that they land on definitions. The
    // tns prefix is what every "tns:..." reference below resolves against.
    xml.writeNamespace(WsdlNs, u"wsdl"_s);
    xml.writeNamespace(SoapNs, u"soap"_s);
    xml.writeNamespace(u"http://www.w3.org/2001/XMLSchema"_s, u"xsd"_s);
    xml.writeNamespace(u"http://schemas.xmlsoap.org/soap/encoding/"_s, u"SOAP-ENC"_s);
    xml.writeNamespace(latin(service.targetNamespace), u"tns"_s);
    xml.writeStartElement(WsdlNs, u"definitions"_s);
    xml.writeAttribute(u"name"_s, latin(service.serviceName));
    xml.writeAttribute(u"targetNamespace"_s, latin(service.targetNamespace));

    // Each operation gets one request message, with a part per parameter in parameter order,
    // followed by a response message.
    for (const SoapOperation &op : service.operations) {
        xml.writeStartElement(WsdlNs, u"message"_s);
        xml.writeAttribute(u"name"_s, latin(op.name) + u"Request"_s);
        for (const SoapParameter &p : op.parameters) {
            xml.writeEmptyElement(WsdlNs, u"part"_s);
            xml.writeAttribute(u"name"_s, latin(p.name));
            xml.writeAttribute(u"type"_s, soapTypeName(p.type));
        }
        xml.writeEndElement();
        xml.writeStartElement(WsdlNs, u"message"_s);
        xml.writeAttribute(u"name"_s, latin(op.name) + u"Response"_s);
        // Each response message has exactly one part, named return, which carries the operation's
        // result type.
        xml.writeEmptyElement(WsdlNs, u"part"_s);
        xml.writeAttribute(u"name"_s, u"return"_s);
        xml.writeAttribute(u"type"_s, soapTypeName(op.result));
        xml.writeEndElement();
    }

    xml.writeStartElement(WsdlNs, u"portType"_s);
    xml.writeAttribute(u"name"_s, latin(service.portTypeName));
    for (const SoapOperation &op : service.operations) {
        xml.writeStartElement(WsdlNs, u"operation"_s);
        xml.writeAttribute(u"name"_s, latin(op.name));
        xml.writeEmptyElement(WsdlNs, u"input"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + latin(op.name) + u"Request"_s);
        xml.writeEmptyElement(WsdlNs, u"output"_s);
        xml.writeAttribute(u"message"_s, u"tns:"_s + latin(op.name) + u"Response"_s);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(WsdlNs, u"binding"_s);
    xml.writeAttribute(u"name"_s, latin(service.serviceName) + u"Binding"_s);
    xml.writeAttribute(u"type"_s, u"tns:"_s + latin(service.portTypeName));
    // The rpc style over HTTP is declared once for the binding, and each bound operation repeats
    // style rpc with its own soapAction.
    xml.writeEmptyElement(SoapNs, u"binding"_s);
    xml.writeAttribute(u"style"_s, u"rpc"_s);
    xml.writeAttribute(u"transport"_s, u"http://schemas.xmlsoap.org/soap/http"_s);
    for (const SoapOperation &op : service.operations) {
        xml.writeStartElement(WsdlNs, u"operation"_s);
        xml.writeAttribute(u"name"_s, latin(op.name));
        xml.writeEmptyElement(SoapNs, u"operation"_s);
        xml.writeAttribute(u"soapAction"_s, service.soapAction(op));
        xml.writeAttribute(u"style"_s, u"rpc"_s);
        xml.writeStartElement(WsdlNs, u"input"_s);
        writeSoapBody(xml, latin(service.targetNamespace));
        xml.writeEndElement();
        xml.writeStartElement(WsdlNs, u"output"_s);
        writeSoapBody(xml, latin(service.targetNamespace));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(WsdlNs, u"service"_s);
    xml.writeAttribute(u"name"_s, latin(service.serviceName));
    xml.writeStartElement(WsdlNs, u"port"_s);
    xml.writeAttribute(u"name"_s, latin(service.portName));
    xml.writeAttribute(u"binding"_s, u"tns:"_s + latin(service.serviceName) + u"Binding"_s);
    xml.writeEmptyElement(SoapNs, u"address"_s);
    // The endpoint is written exactly as given; it is the address clients will post their requests
    // to.
    xml.writeAttribute(u"location"_s, endpoint);
    xml.writeEndElement();
    xml.writeEndElement();

    // Closes definitions; writeEndDocument then finishes the document.
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace cloudsim
