/*
 * Answers three fixed lookup paths from seed data. answerPublicLookup matches the request path,
 * builds the body with a JSON or XML helper and wraps it in a 200 response; any other path yields
 * nullopt so the caller can try its other handlers.
 */
#include "tools/cloudsim/PublicLookups.h"

#include "tools/cloudsim/SeedData.h"

#include <QUrlQuery>
#include <QXmlStreamWriter>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
// Every lookup answer is status 200 with no delay; only the content type and the body differ.
HttpResponse jsonAnswer(const QByteArray &body)
{
    return {200, "application/json; charset=utf-8", body, 0};
}

// Example: country "BR" gives one result whose single address component has long_name and
// short_name "BR", with status "OK"; an empty country gives an empty results array and
// "ZERO_RESULTS". ordered_json keeps "results" ahead of "status".
QByteArray geocodeAnswer(const QString &country)
{
    nlohmann::ordered_json answer;
    answer["results"] = nlohmann::ordered_json::array();
    if (country.isEmpty()) {
        answer["status"] = "ZERO_RESULTS";
    } else {
        nlohmann::ordered_json component;
        component["long_name"] = country.toStdString();
        component["short_name"] = country.toStdString();
        component["types"] = {"country", "political"};
        nlohmann::ordered_json result;
        result["address_components"] = nlohmann::ordered_json::array({component});
        answer["results"].push_back(result);
        answer["status"] = "OK";
    }
    return QByteArray::fromStdString(answer.dump());
}

QByteArray postalCodeAnswer(const PostalAddress *address)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(u"webservicecep"_s);
    // A null address marks an unknown code: resultado becomes "0" and the address elements are
    // still written, but empty.
    xml.writeTextElement(u"resultado"_s, address ? u"1"_s : u"0"_s);
    xml.writeTextElement(u"resultado_txt"_s,
                         address ? u"sucesso - cep completo"_s : u"cep nao encontrado"_s);
    xml.writeTextElement(u"uf"_s, address ? address->uf : QString());
    xml.writeTextElement(u"cidade"_s, address ? address->cidade : QString());
    xml.writeTextElement(u"bairro"_s, address ? address->bairro : QString());
    xml.writeTextElement(u"logradouro"_s, address ? address->logradouro : QString());
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}
} // namespace

std::optional<HttpResponse> answerPublicLookup(const SeedData &seed, const HttpRequest &request)
{
    if (request.path == "/json"_L1)
        return jsonAnswer(seed.geolocation);
    if (request.path == "/maps/api/geocode/json"_L1)
        return jsonAnswer(geocodeAnswer(seed.geocodeCountry));
    if (request.path == "/web_cep.php"_L1) {
        // Dashes are stripped, so "12345-678" looks up "12345678", the form in which loadSeed
        // stores the keys.
        const QString code = QUrlQuery(request.query).queryItemValue(u"cep"_s).remove(u'-');
        const auto found = seed.postalCodes.constFind(code);
        return HttpResponse{200, "text/xml; charset=utf-8",
                            postalCodeAnswer(found == seed.postalCodes.cend() ? nullptr : &*found),
                            0};
    }
    return std::nullopt;
}

} // namespace cloudsim
