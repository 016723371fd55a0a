/*
 * Tests the simulator's SOAP endpoints over real HTTP. It checks both services' WSDL against their
 * operation tables, a hand-written envelope, malformed and unsupported requests, and two pipelined
 * requests on one keep-alive connection. SoapEndpoint adds a raw POST helper to the fixture, whose
 * simulator runs on its own thread so the blocking client can reach it. The keep-alive test
 * injects its delay through onSimulator before it opens its own socket.
 */
#include "SimulatorFixture.h"

#include "cloud/WebServiceError.h"

#include <QDomDocument>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

class SoapEndpoint : public SimulatorFixture
{
protected:
    // Posts the body directly instead of going through the port types, so what gets tested is the
    // endpoint's own parsing and its fault answers.
    HttpResponse post(const QString &path, const QByteArray &body)
    {
        HttpRequest request;
        request.url = QUrl(url(path));
        request.method = "POST";
        request.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        request.body = body;
        return http().send(request);
    }
};

// The WSDL parses and declares every operation with its parameters in order, rpc style
// and SOAP encoding, with the endpoint the document was fetched from.
TEST_F(SoapEndpoint, WsdlDeclaresEveryOperation)
{
    // Each count is checked against both the WSDL and the service's operation table, so a change
    // to only one of them fails here.
    const struct
    {
        const SoapService &service;
        QString path;
        qsizetype count;
    } services[] = {{accountService(), u"kivosistema/research/webservice.php"_s, 86},
                    {firmwareService(), u"firmware/server.php"_s, 2}};
    for (const auto &s : services) {
        QDomDocument doc;
        // Namespace processing is switched on because elementsByTagNameNS only matches
        // namespace-aware nodes.
        ASSERT_TRUE(doc.setContent(http().get(QUrl(url(s.path + u"?WSDL"_s))), true));
        const QString wsdl = u"http://schemas.xmlsoap.org/wsdl/"_s;
        const QDomElement portType = doc.documentElement().firstChildElement(u"portType"_s);
        const QDomNodeList ops = portType.elementsByTagNameNS(wsdl, u"operation"_s);
        ASSERT_EQ(ops.size(), s.count);
        ASSERT_EQ(qsizetype(s.service.operations.size()), s.count);
        const QDomNodeList messages = doc.documentElement().elementsByTagNameNS(wsdl, u"message"_s);
        for (int k = 0; k < ops.size(); ++k) {
            const SoapOperation &op = s.service.operations[k];
            EXPECT_EQ(ops.at(k).toElement().attribute(u"name"_s), QString::fromLatin1(op.name));
            // Messages are expected in request/response pairs in operation order, so operation k's
            // request is message 2k; for example, the fourth operation (k = 3) has its request at
            // message 6.
            const QDomElement request = messages.at(2 * k).toElement();
            EXPECT_EQ(request.attribute(u"name"_s), QString::fromLatin1(op.name) + u"Request"_s);
            const QDomNodeList parts = request.elementsByTagNameNS(wsdl, u"part"_s);
            ASSERT_EQ(qsizetype(parts.size()), qsizetype(op.parameters.size()));
            for (int p = 0; p < parts.size(); ++p) {
                EXPECT_EQ(parts.at(p).toElement().attribute(u"name"_s),
                          QString::fromLatin1(op.parameters[p].name));
                EXPECT_EQ(parts.at(p).toElement().attribute(u"type"_s),
                          soapTypeName(op.parameters[p].type));
            }
        }
        const QDomElement address =
            doc.documentElement()
                .elementsByTagNameNS(u"http://schemas.xmlsoap.org/wsdl/soap/"_s, u"address"_s)
                .at(0)
                .toElement();
        // The soap:address must equal the URL the document was fetched from, including the
        // ephemeral port picked at start.
        EXPECT_EQ(address.attribute(u"location"_s), url(s.path));
    }
}

// A request written by hand, as another SOAP toolkit would: other prefixes, a header,
// parameters out of order, whitespace, and a multi-reference value.
TEST_F(SoapEndpoint, HandWrittenEnvelopeWithOtherPrefixes)
{
    // The href="#p1" makes senha refer to the separate enc:string carrying id p1, so the server
    // has to resolve the reference. The expected return of 4 is the id that the keep-alive test
    // also expects for legado.
    const QByteArray envelope = R"(<?xml version="1.0" encoding="utf-8"?>
<env:Envelope xmlns:env="http://schemas.xmlsoap.org/soap/envelope/"
              xmlns:enc="http://schemas.xmlsoap.org/soap/encoding/"
              xmlns:xs="http://www.w3.org/2001/XMLSchema"
              xmlns:i="http://www.w3.org/2001/XMLSchema-instance">
  <env:Header><trace xmlns="urn:other">1</trace></env:Header>
  <env:Body env:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
    <m:get_usuario_id xmlns:m="urn:kivoventrix">
      <senha href="#p1"/>
      <nome i:type="xs:string">legado</nome>
    </m:get_usuario_id>
    <enc:string id="p1" i:type="xs:string">legado1234</enc:string>
  </env:Body>
</env:Envelope>)";
    const HttpResponse ok = post(u"kivosistema/research/webservice.php"_s, envelope);
    ASSERT_EQ(ok.status, 200);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(ok.body));
    EXPECT_EQ(doc.documentElement().elementsByTagName(u"return"_s).at(0).toElement().text(),
              u"4"_s);
}

TEST_F(SoapEndpoint, BadRequestsAndUndeclaredUseAnswerFaults)
{
    const QString path = u"kivosistema/research/webservice.php"_s;
    // The three bodies are not well-formed XML, well-formed XML without an Envelope, and an
    // Envelope whose Body holds no operation. Each one must produce HTTP 500 with a SOAP fault.
    for (const QByteArray &body : {QByteArray("<not-closed>"), QByteArray("<a/>"),
                                   QByteArray("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/"
                                              "soap/envelope/\"><s:Body/></s:Envelope>")}) {
        const HttpResponse answer = post(path, body);
        EXPECT_EQ(answer.status, 500);
        EXPECT_TRUE(answer.body.contains("faultstring")) << answer.body.toStdString();
    }
    try {
        // Only a WebServiceError whose message mentions "not implemented" passes. A normal answer
        // is reported as a failure.
        account().invoke(u"get_server"_s, {0});
        ADD_FAILURE() << "an operation the program never calls must answer a fault";
    } catch (const WebServiceError &e) {
        EXPECT_TRUE(e.message().contains(u"not implemented"_s)) << e.what();
    }
    EXPECT_THROW(account().invoke(u"get_tabela_cargas"_s, {u"abc"_s}), WebServiceError);
    // A path outside both services answers 404 rather than a SOAP fault.
    EXPECT_EQ(http().send({QUrl(url(u"nowhere"_s)), "GET", {}, {}}).status, 404);
}

// Two requests sent at once on one connection are answered in order, also when the
// first answer is delayed.
TEST_F(SoapEndpoint, KeepAliveAnswersInOrder)
{
    onSimulator([](cloudsim::CloudSimulator &sim) {
        QString error;
        // The fault is added on the simulator's thread before any request is sent. The error text
        // it reports is not checked.
        sim.faults().add(u"get_usuario_id=delay-150:1"_s, &error);
    });
    const auto request = [](const QByteArray &user, const QByteArray &pass) {
        const QByteArray body = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                "<e:Body><k:get_usuario_id xmlns:k=\"urn:kivoventrix\"><nome>" +
                                user + "</nome><senha>" + pass +
                                "</senha></k:get_usuario_id></e:Body></e:Envelope>";
        // Each request is raw HTTP/1.1 with a Content-Length and no Connection header. This keeps
        // both requests on one persistent connection, so they can be written back to back.
        return "POST /kivosistema/research/webservice.php HTTP/1.1\r\nHost: x\r\n"
               "Content-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    QTcpSocket socket;
    const QUrl base(url({}));
    socket.connectToHost(base.host(), quint16(base.port()));
    ASSERT_TRUE(socket.waitForConnected(3000));
    socket.write(request("root", "4321") + request("legado", "legado1234"));
    QByteArray received;
    // Reading stops at two closing envelope tags, or after 3 s with no data. Counting tags instead
    // of reads copes with answers that arrive split or merged.
    while (received.count("</SOAP-ENV:Envelope>") < 2 && socket.waitForReadyRead(3000))
        received += socket.readAll();
    // The root user's answer is 1 and legado's is 4, so the positions of these two returns in the
    // stream show which answer came first.
    const qsizetype first = received.indexOf(">1</return>");
    const qsizetype second = received.indexOf(">4</return>");
    ASSERT_GE(first, 0) << received.toStdString();
    ASSERT_GE(second, 0);
    EXPECT_LT(first, second);
}

} // namespace
