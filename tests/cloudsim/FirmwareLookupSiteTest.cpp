/*
 * Checks the simulator's firmware service and its plain HTTP endpoints. It covers generated
 * S-record images and their checksums, and which product and version combinations receive an
 * image. It also covers the geolocation, geocoding and postal-code lookups, and the login pages of
 * the web site. Answers are parsed with Qt's JSON and DOM classes or searched as raw bytes. Every
 * request goes through the fixture's HTTP client against the simulator's base URL.
 */
#include "SimulatorFixture.h"

#include "tools/cloudsim/SeedData.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Each S-record line ends with 255 minus the sum of its pairs, modulo 256.
bool checksumsValid(const QString &image)
{
    // Example: for the line S1030000FC the pairs 03, 00 and 00 sum to 3, and FC is 252, which is
    // 255 minus 3, so the line passes.
    const QStringList lines = image.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        int sum = 0;
        // Starts after the two-character record type and stops before the last pair, which is the
        // checksum itself.
        for (qsizetype k = 2; k + 2 < line.size(); k += 2)
            sum += line.mid(k, 2).toInt(nullptr, 16);
        if (line.right(2).toInt(nullptr, 16) != 255 - sum % 256)
            return false;
    }
    // An image with no lines has nothing to check, so it is refused rather than passing with no
    // checks made.
    return !lines.isEmpty();
}

TEST(SRecordImage, GeneratedImageIsValidAndCarriesThePlaceholders)
{
    // Thirty lines are expected: the S0 header first, the S9 terminator last, and a second line
    // that carries both strings checked below.
    const QString image = cloudsim::makeSRecordImage(30);
    const QStringList lines = image.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 30);
    EXPECT_TRUE(checksumsValid(image));
    EXPECT_TRUE(lines[1].contains(u"0050C2883F00"_s) && lines[1].contains(u"121E1234"_s));
    EXPECT_TRUE(lines.first().startsWith(u"S0"_s) && lines.last().startsWith(u"S9"_s));
}

class Firmware : public SimulatorFixture
{};

TEST_F(Firmware, ImageOnlyForOlderVersions)
{
    const struct
    {
        int produto, major, minor;
        bool image;
    } cases[] = {{3, 1, 54, true}, {3, 0, 99, true}, {3, 1, 60, false},
                 {3, 2, 1, false}, {2, 1, 59, true}, {7, 1, 0, false}};
    for (const auto &c : cases) {
        const QString answer = firmware()
                                   .invoke(u"getfirmware"_s, {c.produto, c.major, c.minor,
                                                              u"demo"_s, u"5E4D3C2B1A00"_s, 0})
                                   .toString();
        // Images are told apart from empty answers by size, so anything over 1024 characters
        // counts as an image. Per the cases, product 3 below version 1.60 and product 2 at 1.59
        // get an image. Product 3 at 1.60 or 2.1 and product 7 get an empty answer.
        EXPECT_EQ(answer.size() > 1024, c.image) << c.produto << " " << c.major << "." << c.minor;
        if (c.image) {
            EXPECT_TRUE(checksumsValid(answer));
        } else {
            EXPECT_TRUE(answer.isEmpty());
        }
    }
    // The table for product 3 has content, and the one for product 2 is empty.
    EXPECT_FALSE(firmware().invoke(u"gettabelarx"_s, {3}).toString().isEmpty());
    EXPECT_TRUE(firmware().invoke(u"gettabelarx"_s, {2}).toString().isEmpty());
}

class Lookups : public SimulatorFixture
{};

TEST_F(Lookups, GeolocationGeocodingAndPostalCode)
{
    // The geolocation answer must report country BR with numeric lat and lon.
    const QJsonObject geo = QJsonDocument::fromJson(http().get(QUrl(url(u"json"_s)))).object();
    EXPECT_EQ(geo.value(u"countryCode"_s).toString(), u"BR"_s);
    EXPECT_TRUE(geo.value(u"lat"_s).isDouble() && geo.value(u"lon"_s).isDouble());

    const QJsonObject geocode =
        QJsonDocument::fromJson(
            http().get(QUrl(url(u"maps/api/geocode/json?latlng=-23.5,-46.6&sensor=true"_s))))
            .object();
    // The country is read from the first address component of the last result.
    EXPECT_EQ(geocode[u"results"_s]
                  .toArray()
                  .last()[u"address_components"_s]
                  .toArray()
                  .first()[u"short_name"_s]
                  .toString(),
              u"BR"_s);

    // The cases show that the postal code is accepted with or without the hyphen. An unknown code
    // yields empty uf and cidade, while the logradouro and bairro elements are still present.
    const struct
    {
        QString cep, uf, cidade;
    } cases[] = {{u"01310-100"_s, u"SP"_s, u"São Paulo"_s},
                 {u"01310100"_s, u"SP"_s, u"São Paulo"_s},
                 {u"99999999"_s, u""_s, u""_s}};
    for (const auto &c : cases) {
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(
            http().get(QUrl(url(u"web_cep.php?cep="_s + c.cep + u"&formato=xml"_s)))));
        const QDomElement root = doc.documentElement();
        EXPECT_EQ(root.tagName(), u"webservicecep"_s);
        EXPECT_EQ(root.firstChildElement(u"uf"_s).text(), c.uf);
        EXPECT_EQ(root.firstChildElement(u"cidade"_s).text(), c.cidade);
        EXPECT_FALSE(root.firstChildElement(u"logradouro"_s).isNull());
        EXPECT_FALSE(root.firstChildElement(u"bairro"_s).isNull());
    }
}

class WebSite : public SimulatorFixture
{};

TEST_F(WebSite, EntryPagesCheckTheLoginAndShowTheCentral)
{
    // The site compares the password as an MD5 hex digest, so the test sends the digest of the
    // seed password, not the plain text.
    const QString pass = md5(u"demo1234"_s);
    const HttpResponse kivo =
        http().send({QUrl(url(u"kivo/web/research/login_e_central.php?client=2&user=demo&pass="_s +
                              pass + u"&central=2&lang=1"_s)),
                     "GET",
                     {},
                     {}});
    EXPECT_EQ(kivo.status, 200);
    EXPECT_TRUE(kivo.body.contains("Casa de Praia"));
    EXPECT_TRUE(kivo.body.contains("<td id=\"lang\">1</td>"));
    EXPECT_TRUE(kivo.body.contains("painel.php?central=2"));

    // The other two folders take the same login as a form-encoded POST body instead of query
    // parameters.
    const QByteArray form = "client=3&user=demo&pass=" + pass.toLatin1() + "&central=1&lang=0";
    for (const QString &folder : {u"kivosistema"_s, u"kivosistema_homologacao"_s}) {
        const HttpResponse celora =
            http().send({QUrl(url(folder + u"/research/login_e_central.php"_s)),
                         "POST",
                         {{"Content-Type", "application/x-www-form-urlencoded"}},
                         form});
        EXPECT_EQ(celora.status, 200);
        EXPECT_TRUE(celora.body.contains("Casa Principal"));
        EXPECT_TRUE(celora.body.contains("<td id=\"client\">3</td>"));
    }

    const HttpResponse wrong =
        http().send({QUrl(url(u"kivosistema/research/login_e_central.php"_s)),
                     "POST",
                     {},
                     "client=3&user=demo&pass=x&central=1&lang=0"});
    // A wrong password is answered with 403 and without the central's page.
    EXPECT_EQ(wrong.status, 403);
    EXPECT_FALSE(wrong.body.contains("Casa Principal"));

    // Received values are shown as text, never as markup.
    const HttpResponse hostile =
        http().send({QUrl(url(u"kivo/web/research/login_e_central.php?user=demo&pass="_s + pass +
                              u"&central=1&lang=%3Cscript%3E"_s)),
                     "GET",
                     {},
                     {}});
    EXPECT_FALSE(hostile.body.contains("<script>"));
    // The lang value comes back HTML-escaped inside the page.
    EXPECT_TRUE(hostile.body.contains("&lt;script&gt;"));

    // The follow-up pages end after two steps.
    const HttpResponse painel =
        http().send({QUrl(url(u"kivo/web/research/painel.php?central=1&step=2"_s)), "GET", {}, {}});
    EXPECT_EQ(painel.status, 200);
    // The absence of a refresh at step 2 is how the test knows no further step is scheduled.
    EXPECT_FALSE(painel.body.contains("refresh"));
}

} // namespace
