/*
 * Tests the postal-code lookup. `PostalCodeLookup` builds a request URL from its base URL and the
 * typed code, fetches it through the function it is given, and reads the XML answer with
 * `readPostalAnswer`. One test runs against the simulator through the fixture's HTTP client. The
 * others give the lookup only a URL, feed raw answers to the reader, or point it at a loopback
 * server that stays silent or fails.
 */
#include "RegistrationFixture.h"

#include "cloud/WebServiceError.h"
#include "pages/account/PostalCodeLookup.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

TEST_F(RegistrationFixture, PostalCodeIsSentWithoutHyphensAndFillsTheAddress)
{
    // The fetch is passed in as a function, so the lookup can use the fixture's client, a
    // short-timeout client, or none at all.
    const PostalCodeLookup lookup([this](const QUrl &url) { return http->get(url); },
                                  QUrl(baseUrl()));
    const auto address = lookup.lookup(u"01310-100"_s);
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->logradouro, u"Avenida Paulista"_s);
    EXPECT_EQ(address->bairro, u"Bela Vista"_s);
    EXPECT_EQ(address->cidade, u"São Paulo"_s);
    EXPECT_EQ(address->uf, u"SP"_s);
    // The simulator logs the request with the hyphen removed: "01310-100" is sent as cep=01310100.
    EXPECT_EQ(lookups(), QStringList({u"/web_cep.php?cep=01310100&formato=xml"_s}));

    // An unknown code changes nothing.
    EXPECT_FALSE(lookup.lookup(u"99999-999"_s).has_value());
}

TEST(PostalCodeLookup, TypedTextStaysOneQueryValue)
{
    // The fetch function is empty. Only `requestUrl` is used here, so nothing is sent.
    const PostalCodeLookup lookup({}, QUrl(u"http://127.0.0.1:1/"_s));
    // The hyphen is removed, and "&", "=" and the space are percent-encoded, so the whole text
    // stays the cep value: "1-2&x=3 4" becomes "12%26x%3D3%204".
    EXPECT_EQ(lookup.requestUrl(u"1-2&x=3 4"_s).toString(QUrl::FullyEncoded),
              u"http://127.0.0.1:1/web_cep.php?cep=12%26x%3D3%204&formato=xml"_s);
}

TEST(PostalCodeLookup, UnusableAnswersAreIgnored)
{
    // These answers are empty, cut short, rooted in the wrong element, not XML, or carry a
    // resultado of 0 or 1 with no usable fields. All of them yield no address.
    const QList<QByteArray> answers = {
        "",
        "<webservicecep><uf>SP</uf>",
        "<other><uf>SP</uf></other>",
        "<webservicecep><resultado>0</resultado><uf></uf><cidade></cidade></webservicecep>",
        "<webservicecep><resultado>1</resultado></webservicecep>",
        "not xml at all",
    };
    for (const QByteArray &answer : answers)
        EXPECT_FALSE(readPostalAnswer(answer).has_value()) << answer.toStdString();

    // A resultado of 2 with only state and city is still accepted. The unknown nested element is
    // skipped, and missing fields stay empty.
    const auto partial = readPostalAnswer("<webservicecep><resultado>2</resultado><uf>RJ</uf>"
                                          "<cidade>Niterói</cidade><extra><a/></extra>"
                                          "</webservicecep>");
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->cidade, u"Niterói"_s);
    EXPECT_TRUE(partial->logradouro.isEmpty());
}

TEST(PostalCodeLookup, SilentServerOrNoServerGivesNothingWithinTheTimeOut)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Answer silent;
    silent.silent = true;
    server.enqueue(silent);
    // The 300 ms timeout makes the silent server give up well within the 3000 ms bound, after
    // exactly one request.
    HttpClient client(std::chrono::milliseconds(300));
    const PostalCodeLookup lookup([&](const QUrl &url) { return client.get(url); },
                                  QUrl(server.baseUrl()));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(lookup.lookup(u"01310-100"_s).has_value());
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(server.requests().size(), 1);

    // An HTTP 500 answer also yields no address.
    server.enqueue({500, "Internal Server Error", "text/plain", "boom", false});
    EXPECT_FALSE(lookup.lookup(u"01310-100"_s).has_value());
}
