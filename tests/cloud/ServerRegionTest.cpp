/*
 * Tests how chooseServerRegion turns a geolocation answer, an optional reverse-geocoding answer
 * and the using_china and homologation settings into a country, a server sigla, a caption suffix
 * and the two WSDL addresses. Web access is replaced by a URL-to-body table, and waits go to a
 * VirtualPacer. Further tests check the trace lines and the fall-back when a real HttpClient times
 * out against a silent loopback server. They also cover the manual server choice, reading bases
 * from a settings file and the Asia country table.
 */
#include "cloud/ServerRegion.h"
#include "app/IniTable.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/WebServiceError.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/VirtualPacer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Seven bases in ServerBases field order, each on its own host, so every expected WSDL shows which
// base was picked; only the China base carries a port, so port handling is visible too.
ServerBases testBases()
{
    return {u"http://br.test/"_s,  u"http://sg.test/"_s,  u"http://cn.test:8088/"_s,
            u"http://geo.test/"_s, u"http://rev.test/"_s, u"http://cep.test/"_s,
            u"http://site.test/"_s};
}

// Must match url.toString() of the request the chooser builds from lat and lon character for
// character; if the coordinate formatting differs, the FakeWeb lookup misses and reverse geocoding
// behaves as if unreachable.
const QString reverseUrl =
    u"http://rev.test/maps/api/geocode/json?latlng=-23.55,-46.63&sensor=true"_s;

// Answers from a table of URL -> body; any other URL fails like an unreachable host.
struct FakeWeb
{
    // Keyed by the full URL text; a missing key is how a test simulates an unreachable service.
    std::map<QString, QByteArray> answers;
    // Every URL tried, in call order, including the ones that then throw.
    QStringList asked;

    // Records the URL before the lookup, so failed requests are listed as well; throwing
    // WebServiceError matches how the real HTTP path reports failures.
    QByteArray operator()(const QUrl &url)
    {
        asked.append(url.toString());
        const auto found = answers.find(url.toString());
        if (found == answers.end())
            throw WebServiceError(u"Host not found"_s);
        return found->second;
    }
};

} // namespace

TEST(ServerRegion, RegionCases)
{
    struct Case
    {
        const char *label;
        // An empty body adds no table entry, so the first request throws.
        QByteArray geolocation; // empty: service unreachable
        QByteArray reverse;     // empty: not reachable
        bool usingChina;
        bool homologation;
        const char *country;
        const char *sigla;
        const char *base;
        const char *caption;
    };
    // Traced cases: JP is in the Asia table, so it goes to SG; US keeps country US but is served
    // from BR; CN always goes to the China base, with or without using_china. A null lat gives
    // "(NULL)" in the caption, while a failed or unparsable request gives "()".
    const Case cases[] = {
        {"China without using_china",
         R"({"countryCode":"CN","lat":39.9,"lon":116.4,"city":"Beijing"})", "", false, false, "CN",
         "CN", "http://cn.test:8088/", " - CN (39.9,116.4)"},
        {"China with using_china", R"({"countryCode":"CN","lat":39.9,"lon":116.4})", "", true,
         false, "CN", "CN", "http://cn.test:8088/", " - CN (39.9,116.4)"},
        {"Asia table country", R"({"countryCode":"JP","lat":35.7,"lon":139.7})", "", false, false,
         "SG", "SG", "http://sg.test/", " - SG (35.7,139.7)"},
        {"United States", R"({"countryCode":"US","lat":40,"lon":-74})", "", false, false, "US",
         "BR", "http://br.test/", " - BR (40,-74)"},
        {"reverse geocoding", R"({"countryCode":null,"lat":-23.55,"lon":-46.63})",
         R"({"results":[{"address_components":[{"short_name":"Rua"}]},{"address_components":[{"short_name":"NP"},{"short_name":"x"}]}]})",
         false, false, "SG", "SG", "http://sg.test/", " - SG (-23.55,-46.63)"},
        {"reverse geocoding without results", R"({"lat":-23.55,"lon":-46.63})", R"({"results":[]})",
         false, false, "SG", "SG", "http://sg.test/", " - SG (-23.55,-46.63)"},
        {"no country and no location", R"({"countryCode":null,"lat":null})", "", true, false, "CN",
         "CN", "http://cn.test:8088/", " - CN (NULL)"},
        {"unreachable service", "", "", false, false, "SG", "SG", "http://sg.test/", " - SG ()"},
        {"unreachable service, using_china", "", "", true, false, "CN", "CN",
         "http://cn.test:8088/", " - CN ()"},
        {"unparsable answer", "<html>", "", false, false, "SG", "SG", "http://sg.test/",
         " - SG ()"},
        {"homologation", R"({"countryCode":"BR","lat":-23.55,"lon":-46.63})", "", false, true, "BR",
         "BR", "http://br.test/", " - BR (-23.55,-46.63)"},
    };
    // A fresh FakeWeb and pacer per case keep answers and recorded waits from leaking between
    // cases.
    for (const Case &c : cases) {
        FakeWeb web;
        if (!c.geolocation.isEmpty())
            web.answers[u"http://geo.test/json"_s] = c.geolocation;
        if (!c.reverse.isEmpty())
            web.answers[reverseUrl] = c.reverse;
        VirtualPacer pacer;
        QStringList traces;
        // std::ref makes the chooser call this FakeWeb object, so the table filled just above is
        // the one consulted.
        const RegionChoice choice =
            chooseServerRegion(std::ref(web), {testBases(), c.usingChina, c.homologation}, pacer,
                               [&traces](const QString &line) { traces.append(line); });

        EXPECT_EQ(choice.country, QLatin1String(c.country)) << c.label;
        EXPECT_EQ(choice.sigla_server, QLatin1String(c.sigla)) << c.label;
        EXPECT_EQ(choice.captionSuffix, QLatin1String(c.caption)) << c.label;
        const QString base = QLatin1String(c.base);
        // The homologation flag only changes the account path segment; the firmware WSDL below is
        // the same in both modes.
        EXPECT_EQ(choice.accountWsdl,
                  base + (c.homologation ? u"kivosistema_homologacao"_s : u"kivosistema"_s) +
                      u"/research/webservice.php?wsdl"_s)
            << c.label;
        EXPECT_EQ(choice.firmwareWsdl, base + u"firmware/server.php?wsdl"_s) << c.label;
        // The first trace is written before any request, so it is the same even when the service
        // is unreachable.
        EXPECT_EQ(traces.value(0), u"getting json ipinfo"_s) << c.label;
    }
}

// Three runs share one FakeWeb and pacer; each later run edits the table so that the chooser takes
// another path.
TEST(ServerRegion, TraceLinesOfTheReverseGeocodedAndFallbackPaths)
{
    FakeWeb web;
    // An empty countryCode with a location sends the chooser to reverse geocoding with
    // "-23.55,-46.63", which the reverseUrl entry answers.
    web.answers[u"http://geo.test/json"_s] =
        R"({"countryCode":"","lat":-23.55,"lon":-46.63,"city":"X"})";
    web.answers[reverseUrl] = R"({"results":[{"address_components":[{"short_name":"US"}]}]})";
    VirtualPacer pacer;
    QStringList traces;
    const auto trace = [&traces](const QString &line) { traces.append(line); };
    RegionChoice choice = chooseServerRegion(std::ref(web), {testBases()}, pacer, trace);
    EXPECT_EQ(traces, (QStringList{u"getting json ipinfo"_s, u"country ipinfo "_s,
                                   u"loc ipinfo -23.55,-46.63"_s, u"country US"_s, u"SRV-BR"_s}));
    // The city comes from the geolocation answer even when the country comes from reverse
    // geocoding.
    EXPECT_EQ(choice.city, u"X"_s);
    EXPECT_EQ(choice.sigla_server, u"BR"_s);

    traces.clear();
    // With no country and no location, the missing fields are traced as "null" and the SG
    // fall-back is taken.
    web.answers[u"http://geo.test/json"_s] = R"({"city":"Y"})";
    choice = chooseServerRegion(std::ref(web), {testBases()}, pacer, trace);
    EXPECT_EQ(traces, (QStringList{u"getting json ipinfo"_s, u"country ipinfo null"_s,
                                   u"loc ipinfo null"_s, u"country null"_s, u"SRV-SG null"_s}));
    // The expected list holds a single wait of 100 after the SG fall-back.
    EXPECT_EQ(pacer.waits(), QList<int>{100});
    EXPECT_EQ(choice.captionSuffix, u" - SG (NULL)"_s);

    traces.clear();
    // An empty table makes the very first request throw, so only the exception trace follows the
    // opening line.
    web.answers.clear();
    chooseServerRegion(std::ref(web), {testBases()}, pacer, trace);
    EXPECT_EQ(traces, (QStringList{u"getting json ipinfo"_s, u"Exception. Choosing SRV-SG"_s}));
}

// The geolocation requests go through the HttpClient and so cannot block start-up for
// longer than its time-out.
TEST(ServerRegion, SilentGeolocationServiceFallsBackAfterTheTimeOut)
{
    // The queued silent answer accepts the request and never replies, so only the client's 200 ms
    // time-out ends the call.
    LoopbackHttpServer server;
    server.enqueue({.silent = true});
    HttpClient http(200ms);
    ServerBases bases = testBases();
    bases.geolocation = server.baseUrl();
    VirtualPacer pacer;
    // The lambda adapts HttpClient::get to the URL-to-body shape the chooser expects.
    const RegionChoice choice = chooseServerRegion(
        [&http](const QUrl &url) { return http.get(url); }, {bases}, pacer, [](const QString &) {});
    EXPECT_EQ(choice.sigla_server, u"SG"_s);
    // Exactly one request means there is no retry and no reverse-geocoding request after the
    // time-out.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().target, "/json");
}

TEST(ServerRegion, ManualChoice)
{
    // Here usingChina is false and homologation is true.
    const RegionSettings settings{testBases(), false, true};
    // Item indexes map as 0 to BR, 1 to CN and 2 to SG; any other index yields an empty result.
    const auto br = cbbServidorChange(0, settings);
    const auto cn = cbbServidorChange(1, settings);
    const auto sg = cbbServidorChange(2, settings);
    ASSERT_TRUE(br && cn && sg);
    // Under homologation, the BR and CN entries still use the plain account path.
    EXPECT_EQ(br->accountWsdl, u"http://br.test/kivosistema/research/webservice.php?wsdl"_s);
    EXPECT_EQ(br->firmwareWsdl, u"http://br.test/firmware/server.php?wsdl"_s);
    EXPECT_EQ(br->traceLine, u"CHANGED TO SRV-BR"_s);
    EXPECT_EQ(cn->accountWsdl, u"http://cn.test:8088/kivosistema/research/webservice.php?wsdl"_s);
    EXPECT_EQ(cn->sigla_server, u"CN"_s);
    // Only the Singapore entry follows homologation mode.
    EXPECT_EQ(sg->accountWsdl,
              u"http://sg.test/kivosistema_homologacao/research/webservice.php?wsdl"_s);
    EXPECT_EQ(sg->traceLine, u"CHANGED TO SRV-SG"_s);
    EXPECT_FALSE(cbbServidorChange(3, settings));
    EXPECT_FALSE(cbbServidorChange(-1, settings));

    // Carrying out a choice points both clients at it; an unknown item changes nothing.
    SoapClient account(nullptr);
    SoapClient firmware(nullptr);
    QString sigla = u"BR"_s;
    QStringList traces;
    const TraceFunction trace = [&traces](const QString &line) { traces << line; };
    // sigla is passed by reference and is overwritten with the chosen server's sigla.
    ASSERT_TRUE(applyManualServerChoice(2, settings, account, firmware, sigla, trace));
    EXPECT_EQ(account.wsdlLocation(), sg->accountWsdl);
    EXPECT_EQ(firmware.wsdlLocation(), sg->firmwareWsdl);
    EXPECT_EQ(sigla, u"SG"_s);
    EXPECT_EQ(traces, QStringList{u"CHANGED TO SRV-SG"_s});
    // An out-of-range item returns false and leaves the WSDLs, the sigla and the trace list as
    // they were.
    EXPECT_FALSE(applyManualServerChoice(3, settings, account, firmware, sigla, trace));
    EXPECT_EQ(account.wsdlLocation(), sg->accountWsdl);
    EXPECT_EQ(sigla, u"SG"_s);
    EXPECT_EQ(traces.size(), 1);
}

TEST(ServerRegion, BasesFromTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Sistema.ncs"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Brazil value has blanks around it, china is empty, and several keys are absent;
    // software_type sits in another section.
    file.write("[SIST]\nsoftware_type=0\n[servers]\nBrazil= http://10.0.0.2:8080/ \nchina=\n"
               "reverse_geocoding=http://10.0.0.3/\n");
    file.close();
    const ServerBases bases = readServerBases(IniTable::readFile(path));
    const ServerBases defaults = defaultServerBases();
    // The blanks are trimmed from the value.
    EXPECT_EQ(bases.brazil, u"http://10.0.0.2:8080/"_s);
    EXPECT_EQ(bases.reverseGeocoding, u"http://10.0.0.3/"_s);
    // An empty value keeps the default, just like an absent key.
    EXPECT_EQ(bases.china, defaults.china);
    EXPECT_EQ(bases.singapore, defaults.singapore);
    EXPECT_EQ(bases.webSite, defaults.webSite);

    // The shipped defaults stay on this machine.
    for (const QString &base :
         {defaults.brazil, defaults.singapore, defaults.china, defaults.geolocation,
          defaults.reverseGeocoding, defaults.postalCode, defaults.webSite})
        EXPECT_TRUE(base.startsWith(u"http://127.0.0.1:"_s) && base.endsWith(u'/'))
            << base.toStdString();
}

TEST(ServerRegion, AsiaTable)
{
    // Holds 23 codes; CN is not among them, since China has its own server.
    EXPECT_EQ(VET_PAISES_ASIA.size(), 23u);
    for (const char *code : {"HK", "AU", "NZ", "NP", "KP"})
        EXPECT_TRUE(isAsiaCountry(QLatin1String(code))) << code;
    // Lower-case "sg" is rejected, so matching is case-sensitive; the empty code is rejected too.
    for (const char *code : {"CN", "BR", "US", "", "sg"})
        EXPECT_FALSE(isAsiaCountry(QLatin1String(code))) << code;
}
