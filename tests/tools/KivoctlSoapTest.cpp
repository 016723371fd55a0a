/*
 * Points kivoctl's soap command at a LoopbackHttpServer that serves canned SOAP answers in the
 * order they were queued, then checks the JSON result, the arguments as the server decoded them
 * and the path that was requested. Failing cases must exit nonzero with exactly one line on
 * stderr.
 */
#include "cloud/SoapEnvelope.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestPaths.h"

#include <QProcess>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct KivoctlRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

KivoctlRun kivoctl(const QStringList &arguments)
{
    QProcess process;
    process.start(TestPaths::programDir() + u"/kivoctl"_s, arguments);
    process.waitForFinished(30000);
    KivoctlRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Builds a 200 answer carrying the SOAP response of the named operation of the given service,
// wrapping value.
LoopbackHttpServer::Answer answer(const SoapService &service, const char *operation,
                                  const QVariant &value)
{
    return {200, "OK", "text/xml",
            buildSoapResponse(service, *service.find(QLatin1String(operation)), value)};
}

} // namespace

TEST(KivoctlSoap, CallsTheGivenOrConfiguredService)
{
    LoopbackHttpServer server;
    // The server hands out queued answers in order, one per request.
    server.enqueue(answer(accountService(), "get_uma_central", u"<centrais/>"_s));
    server.enqueue(answer(firmwareService(), "gettabelarx", u"rx"_s));

    KivoctlRun run =
        kivoctl({u"soap"_s, u"--wsdl"_s, server.baseUrl() + u"ws.php?wsdl"_s, u"account"_s,
                 u"get_uma_central"_s, u"-4"_s, u"12"_s, u"ana"_s, u"Jo\u00e3o"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    auto json = nlohmann::ordered_json::parse(run.out.toStdString());
    EXPECT_EQ(json["result"], "<centrais/>");
    EXPECT_EQ(json["operation"], "get_uma_central");
    const SoapRequest sent = parseSoapRequest(accountService(), server.requests().at(0).body);
    EXPECT_EQ(sent.args, (QVariantList{-4, 12, u"ana"_s, u"Jo\u00e3o"_s}));

    // Without --wsdl the service comes from --server; the service name is upper case here, and the
    // request goes to the firmware path.
    run = kivoctl(
        {u"--server"_s, server.baseUrl(), u"soap"_s, u"FIRMWARE"_s, u"gettabelarx"_s, u"3"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    json = nlohmann::ordered_json::parse(run.out.toStdString());
    EXPECT_EQ(json["result"], "rx");
    EXPECT_EQ(server.requests().at(1).target, "/firmware/server.php");
}

TEST(KivoctlSoap, FailuresExitWithOneLine)
{
    LoopbackHttpServer server;
    server.enqueue({500, "Internal Server Error", "text/xml",
                    buildSoapFault(u"SOAP-ENV:Server"_s, u"no such user"_s)});
    const QString wsdl = server.baseUrl() + u"ws.php?wsdl"_s;
    struct Case
    {
        QStringList args;
        const char *message;
    };
    // Only the first case reaches the server; the others fail before any request, so the server
    // ends with one request.
    const Case cases[] = {
        {{u"soap"_s, u"--wsdl"_s, wsdl, u"ACCOUNT"_s, u"get_um_usuario"_s, u"7"_s}, "no such user"},
        {{u"soap"_s, u"--wsdl"_s, wsdl, u"ACCOUNT"_s, u"get_um_usuario"_s, u"seven"_s},
         "id needs an integer"},
        {{u"soap"_s, u"--wsdl"_s, wsdl, u"ACCOUNT"_s, u"get_um_usuario"_s},
         "usage: get_um_usuario id:int"},
        {{u"soap"_s, u"--wsdl"_s, wsdl, u"ACCOUNT"_s, u"getfirmware"_s}, "has no operation"},
        {{u"soap"_s, u"--wsdl"_s, wsdl, u"CLOUD"_s, u"get_server"_s, u"0"_s}, "usage: soap"},
    };
    for (const Case &c : cases) {
        const KivoctlRun run = kivoctl(c.args);
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // One newline means the whole failure is reported on one line.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    EXPECT_EQ(server.requests().size(), 1);
}
