/*
 * Tests SoapClient, HttpSoapTransport and the generated port-type wrappers against a
 * LoopbackHttpServer that plays back queued answers or runs a handler. It checks the shape of each
 * HTTP request, the endpoint taken from the WSDL location, both result types, error messages, the
 * time-out, and connection reuse across calls and threads. The fixture shares one HttpClient
 * between the account and firmware clients, and SetUp points both at the loopback server before
 * every test.
 */
#include "cloud/SoapClient.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapEnvelope.h"
#include "cloud/SoapTransport.h"
#include "cloud/WebServiceError.h"
#include "cloud/hellowsdlPortType.h"
#include "cloud/kivoventrixPortType.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ServiceErrorOf.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Answer = LoopbackHttpServer::Answer;

// Wraps buildSoapResponse in a 200 text/xml answer; the result of find is dereferenced without a
// check, so the operation name must exist in the given service.
Answer soapAnswer(const SoapService &service, const char *operation, const QVariant &value)
{
    return {200, "OK", "text/xml; charset=utf-8",
            buildSoapResponse(service, *service.find(QLatin1String(operation)), value)};
}

class SoapClientTest : public ::testing::Test
{
protected:
    LoopbackHttpServer server;
    // Shared by both transports, so a time-out change made in a test applies to every call of both
    // clients.
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>(2s);
    SoapClient HTTPRIO1{std::make_shared<HttpSoapTransport>(http)};
    SoapClient HTTPRIOFirmware{std::make_shared<HttpSoapTransport>(http)};

    void SetUp() override
    {
        // Lower-case "?wsdl" here and upper-case "?WSDL" below, so each test runs with both
        // spellings.
        HTTPRIO1.setWsdlLocation(server.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);
        HTTPRIOFirmware.setWsdlLocation(server.baseUrl() + u"firmware/server.php?WSDL"_s);
    }

    // Builds a fresh proxy from HTTPRIO1's current WSDL location on every call, so a test that
    // changes the location reaches the new address the next time it calls this.
    std::unique_ptr<kivoventrixPortType> account()
    {
        return GetkivoventrixPortType(true, {}, &HTTPRIO1);
    }
};

} // namespace

TEST_F(SoapClientTest, AccountCallCarriesActionContentTypeAndUtf8Body)
{
    server.enqueue(soapAnswer(accountService(), "sync_central", 815));

    // The nome argument mixes Latin and CJK characters, to prove the body is UTF-8 and not
    // Latin-1.
    EXPECT_EQ(account()->sync_central(0, 3, 1, u"AA-BB-CC-DD-EE-FF"_s, u"Sal\u00e3o \u4e2d"_s,
                                      u"1.2"_s, 1, u"ana"_s, u"9f86d0"_s, 2),
              815);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const auto &request = requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/kivosistema/research/webservice.php");
    // Header names are read in lower case; soapActionFromHeader strips the quotes that may
    // surround the value.
    EXPECT_EQ(soapActionFromHeader(request.headers.value("soapaction")),
              u"urn:kivoventrix#sync_central"_s);
    EXPECT_EQ(request.headers.value("content-type"), "text/xml; charset=utf-8");
    EXPECT_TRUE(
        request.body.contains("<nome xsi:type=\"xsd:string\">Sal\xc3\xa3o \xe4\xb8\xad</nome>"));
    // Argument 4 is the string and argument 9 the last int, so decoding both checks order and
    // types from end to end.
    const SoapRequest decoded = parseSoapRequest(accountService(), request.body);
    EXPECT_EQ(decoded.args.value(4), QVariant(u"Sal\u00e3o \u4e2d"_s));
    EXPECT_EQ(decoded.args.value(9), QVariant(2));
}

TEST_F(SoapClientTest, FirmwareCallsUseOneActionAndUpperCaseWsdlIsStripped)
{
    server.enqueue(soapAnswer(firmwareService(), "gettabelarx", u"<rx/>"_s));
    server.enqueue(soapAnswer(firmwareService(), "getfirmware", u":100000"_s));

    // Two answers are queued, and each call takes the next one in order.
    auto firmware = GethellowsdlPortType(true, {}, &HTTPRIOFirmware);
    EXPECT_EQ(firmware->endpoint(), server.baseUrl() + u"firmware/server.php"_s);
    EXPECT_EQ(firmware->gettabelarx(4), u"<rx/>"_s);
    EXPECT_EQ(firmware->getfirmware(4, 2, 1, u"ana"_s, u"AA-BB"_s, 0), u":100000"_s);

    for (const auto &request : server.requests()) {
        EXPECT_EQ(request.target, "/firmware/server.php");
        // Both firmware operations send the same action, urn:hellowsdl#hello, rather than one per
        // operation.
        EXPECT_EQ(soapActionFromHeader(request.headers.value("soapaction")),
                  u"urn:hellowsdl#hello"_s);
    }
    // Creating the proxy also sets the component's service and port names.
    EXPECT_EQ(HTTPRIOFirmware.service(), u"hellowsdl"_s);
    EXPECT_EQ(HTTPRIOFirmware.port(), u"hellowsdlPort"_s);
}

TEST(SoapEndpoint, EveryWsdlMarkIsRemovedIgnoringCase)
{
    EXPECT_EQ(endpointFromWsdlLocation(u"http://h/x.php?WSDL"_s), u"http://h/x.php"_s);
    // Both marks are removed whatever their case: "a?wsdl" + "b?WsDl" leaves "ab".
    EXPECT_EQ(endpointFromWsdlLocation(u"http://h/a?wsdlb?WsDl"_s), u"http://h/ab"_s);
    EXPECT_EQ(endpointFromWsdlLocation(u"http://h/x.php"_s), u"http://h/x.php"_s);
}

TEST_F(SoapClientTest, GetWithAddressOrWithoutWsdlPointsTheComponent)
{
    const QString other = server.baseUrl() + u"other/webservice.php?wsdl"_s;
    // Passing an address rewrites the component's WSDL location, service and port, so the change
    // outlives this proxy.
    auto viaAddress = GetkivoventrixPortType(true, other, &HTTPRIO1);
    EXPECT_EQ(viaAddress->endpoint(), server.baseUrl() + u"other/webservice.php"_s);
    EXPECT_EQ(HTTPRIO1.wsdlLocation(), other);
    EXPECT_EQ(HTTPRIO1.service(), u"kivoventrix"_s);
    EXPECT_EQ(HTTPRIO1.port(), u"kivoventrixPort"_s);

    // With false and no address, the proxy takes the component's url(), which still holds the
    // address set just above.
    auto plain = GetkivoventrixPortType(false, {}, &HTTPRIO1);
    EXPECT_EQ(plain->endpoint(), server.baseUrl() + u"other/webservice.php"_s);
    EXPECT_EQ(HTTPRIO1.url(), plain->endpoint());
}

TEST_F(SoapClientTest, ResultsOfBothTypes)
{
    // Three answers are queued for three calls; the last is taken by the generic invoke.
    server.enqueue(soapAnswer(accountService(), "get_usuario_id", 0));
    server.enqueue(soapAnswer(accountService(), "get_parametros", u"<parametros a=\"1\"/>"_s));
    server.enqueue(soapAnswer(accountService(), "get_usuario_id", 12));
    auto service = account();
    // A result of 0 comes back as a value, not as an error.
    EXPECT_EQ(service->get_usuario_id(u"nobody"_s, u"x"_s), 0);
    EXPECT_EQ(service->get_parametros(0), u"<parametros a=\"1\"/>"_s);
    // invoke returns a QVariant whose type follows the operation table, Int here.
    EXPECT_EQ(service->invoke(u"get_usuario_id"_s, {u"a"_s, u"b"_s}).typeId(), QMetaType::Int);
}

TEST_F(SoapClientTest, FailuresRaiseOneErrorTypeWithReadableMessages)
{
    // A fault inside a 500 reply yields just the fault string, while a 500 without SOAP yields the
    // HTTP status line.
    server.enqueue({500, "Internal Server Error", "text/xml",
                    buildSoapFault(u"SOAP-ENV:Server"_s, u"Invalid user"_s)});
    EXPECT_EQ(serviceErrorOf([&] { account()->get_server(0); }), u"Invalid user"_s);

    server.enqueue({500, "Internal Server Error", "text/html", "<h1>crash</h1>"});
    EXPECT_TRUE(serviceErrorOf([&] {
                    account()->get_server(0);
                }).startsWith(u"HTTP 500 Internal Server Error"_s));

    server.enqueue({404, "Not Found", "text/html", "missing"});
    EXPECT_TRUE(serviceErrorOf([&] { account()->get_server(0); }).startsWith(u"HTTP 404"_s));

    // A 200 status does not help when the body cannot be parsed.
    server.enqueue({200, "OK", "text/xml", "<<<garbage"});
    EXPECT_TRUE(serviceErrorOf([&] { account()->get_server(0); }).contains(u"Unreadable answer"_s));

    EXPECT_TRUE(serviceErrorOf([&] {
                    account()->invoke(u"no_such_call"_s, {});
                }).contains(u"no_such_call"_s));

    // With the offline marker location, calls fail with "Invalid service address", and a file: URL
    // is refused the same way.
    HTTPRIO1.setWsdlLocation(QLatin1String(serverOfflineLocation));
    EXPECT_TRUE(isServerOffline(HTTPRIO1));
    EXPECT_TRUE(
        serviceErrorOf([&] { account()->get_server(0); }).contains(u"Invalid service address"_s));
    HTTPRIO1.setWsdlLocation(u"file:///etc/passwd?wsdl"_s);
    EXPECT_TRUE(
        serviceErrorOf([&] { account()->get_server(0); }).contains(u"Invalid service address"_s));
}

TEST_F(SoapClientTest, ConnectionRefusedRaises)
{
    quint16 closedPort = 0;
    {
        // The server lives only inside this block, so its port is taken and then given up before
        // the call.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    auto service =
        GetkivoventrixPortType(true, u"http://127.0.0.1:%1/k?wsdl"_s.arg(closedPort), &HTTPRIO1);
    EXPECT_FALSE(serviceErrorOf([&] { service->get_server(0); }).isEmpty());
}

TEST_F(SoapClientTest, SilentServerTimesOutWithinTheConfiguredTime)
{
    // Lowered from the fixture's 2 s, so an elapsed time under 2000 ms shows the new setting took
    // effect; 250 leaves room for timer slack.
    http->setTimeout(300ms);
    server.enqueue({.silent = true});
    QElapsedTimer clock;
    clock.start();
    const QString message = serviceErrorOf([&] { account()->get_server(0); });
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 2000);
    // The message names the configured time-out.
    EXPECT_TRUE(message.contains(u"within 300 ms"_s)) << message.toStdString();

    // The client stays usable after a time-out.
    server.enqueue(soapAnswer(accountService(), "get_server", 1));
    EXPECT_EQ(account()->get_server(0), 1);
}

TEST_F(SoapClientTest, KeepAliveAndCallsFromSeveralThreads)
{
    // The handler echoes the first argument back, so any answer sent to the wrong caller shows up
    // as a mismatch.
    server.setHandler([](const LoopbackHttpServer::Request &request) {
        const SoapRequest call = parseSoapRequest(accountService(), request.body);
        return soapAnswer(accountService(), "get_um_usuario",
                          u"user %1"_s.arg(call.args.value(0).toInt()));
    });
    auto service = account();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(service->get_um_usuario(i), u"user %1"_s.arg(i));
    // Three sequential calls on one connection show that keep-alive reuses it.
    EXPECT_EQ(server.connectionCount(), 1);

    std::vector<std::thread> threads;
    // Atomic because all four threads increment it at the same time.
    std::atomic<int> correct{0};
    // Four threads each make their own proxy on the same HTTPRIO1 and send distinct arguments
    // t*100+i; all 20 must come back matched.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            auto own = GetkivoventrixPortType(true, {}, &HTTPRIO1);
            for (int i = 0; i < 5; ++i)
                if (own->get_um_usuario(t * 100 + i) == u"user %1"_s.arg(t * 100 + i))
                    ++correct;
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(correct.load(), 20);
}
