/*
 * Picks the region server at start-up and builds the account and firmware WSDL locations for it.
 * chooseServerRegion fetches the PC's IP geolocation through the injected HttpGet. When that
 * answer has coordinates but no country, it reverse-geocodes them. The country code then maps to
 * the BR, CN or SG server base. Any exception along the way ends in the fallback server. A
 * separate manual path, cbbServidorChange then applyManualServerChoice, maps a list index to a
 * server and repoints both SoapClients through pointClientsAt.
 */
#include "cloud/ServerRegion.h"

#include "app/Pacer.h"
#include "app/SistemaSettings.h"
#include "cloud/SoapClient.h"
#include "cloud/WebServiceError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Marks a missing value in RegionChoice fields and traces; unknown() treats it like an empty
// string.
const QString nullText = u"NULL"_s;

bool unknown(const QString &value)
{
    return value.isEmpty() || value == nullText;
}

// Throws WebServiceError on a parse error or on a top-level array or scalar, so
// chooseServerRegion's catch falls back to the default server.
QJsonObject parseObject(const QByteArray &data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw WebServiceError(u"Unreadable geolocation answer"_s);
    return document.object();
}

// A JSON value as text. Numbers are written with a dot whatever the locale, so that
// "lat,lon" stays one unambiguous pair.
QString jsonText(const QJsonValue &value)
{
    // A coordinate such as -23.5505 comes back as "-23.5505"; 15 significant digits keep ordinary
    // coordinates unchanged.
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    // Booleans, arrays and objects throw, which also lands in the fallback.
    throw WebServiceError(u"Unexpected value in the geolocation answer"_s);
}

// An absent key (undefined) counts the same as an explicit JSON null.
bool isNull(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

QString reverseGeocodedCountry(const QByteArray &answer)
{
    // Takes the short_name of the first address component of the last result; no results or no
    // components throw instead of returning an empty country.
    const QJsonArray results = parseObject(answer).value(u"results"_s).toArray();
    if (results.isEmpty())
        throw WebServiceError(u"Reverse geocoding found no place"_s);
    const QJsonArray components =
        results.last().toObject().value(u"address_components"_s).toArray();
    if (components.isEmpty())
        throw WebServiceError(u"Reverse geocoding answer has no address"_s);
    return jsonText(components.first().toObject().value(u"short_name"_s));
}

// Every server field comes from one base, and homologation only changes the account WSDL.
// captionSuffix is overwritten here and gets the location appended afterwards.
void selectServer(RegionChoice &choice, const QString &sigla, const QString &base,
                  const RegionSettings &settings)
{
    choice.sigla_server = sigla;
    choice.serverBase = base;
    choice.accountWsdl = accountWsdlLocation(base, settings.bHomologacao);
    choice.firmwareWsdl = firmwareWsdlLocation(base);
    choice.captionSuffix = u" - "_s + sigla;
}

void selectFallback(RegionChoice &choice, const RegionSettings &settings)
{
    // The fallback rewrites the country itself, so a country read earlier is replaced by "CN" or
    // "SG".
    choice.country = settings.using_china ? u"CN"_s : u"SG"_s;
    selectServer(choice, choice.country,
                 settings.using_china ? settings.bases.china : settings.bases.singapore, settings);
}

} // namespace

RegionSettings regionSettingsOf(const StartupSettings &settings)
{
    return {settings.servers, settings.using_china, settings.bHomologacao};
}

bool isAsiaCountry(const QString &country)
{
    // Linear, case-sensitive scan, so "sg" does not match "SG".
    for (const char *code : VET_PAISES_ASIA)
        if (country == QLatin1String(code))
            return true;
    return false;
}

QString accountWsdlLocation(const QString &serverBase, bool homologation)
{
    // The base is joined without a separator, so it must end with one; base "B/" gives
    // "B/kivosistema/research/webservice.php?wsdl".
    return serverBase + (homologation ? u"kivosistema_homologacao"_s : u"kivosistema"_s) +
           u"/research/webservice.php?wsdl"_s;
}

QString firmwareWsdlLocation(const QString &serverBase)
{
    return serverBase + u"firmware/server.php?wsdl"_s;
}

RegionChoice chooseServerRegion(const HttpGet &get, const RegionSettings &settings, Pacer &pacer,
                                const TraceFunction &trace)
{
    RegionChoice choice;
    try {
        // trace is called without an emptiness check here, unlike applyManualServerChoice.
        trace(u"getting json ipinfo"_s);
        const QJsonObject info = parseObject(get(QUrl(settings.bases.geolocation + u"json"_s)));

        const QJsonValue countryCode = info.value(u"countryCode"_s);
        if (isNull(countryCode)) {
            choice.country = nullText;
            trace(u"country ipinfo null"_s);
        } else {
            choice.country = jsonText(countryCode);
            trace(u"country ipinfo "_s + choice.country);
        }

        const QJsonValue lat = info.value(u"lat"_s);
        if (isNull(lat)) {
            choice.loc = nullText;
            trace(u"loc ipinfo null"_s);
        } else {
            // lon is read without a null check; a missing or non-numeric lon throws and ends in
            // the fallback.
            choice.loc = jsonText(lat) + u',' + jsonText(info.value(u"lon"_s));
            trace(u"loc ipinfo "_s + choice.loc);
        }

        const QJsonValue city = info.value(u"city"_s);
        choice.city = isNull(city) ? nullText : jsonText(city);

        // Only runs when the country is empty or "NULL" but coordinates exist. For example, a null
        // countryCode with lat -23.5 and lon -46.6 queries latlng=-23.5,-46.6. A failure here also
        // falls back.
        if (unknown(choice.country) && !unknown(choice.loc)) {
            choice.country = reverseGeocodedCountry(
                get(QUrl(settings.bases.reverseGeocoding + u"maps/api/geocode/json?latlng="_s +
                         choice.loc + u"&sensor=true"_s)));
            trace(u"country "_s + choice.country);
        }

        if (unknown(choice.country)) {
            trace(u"country null"_s);
            pacer.wait(100);
            trace(u"SRV-SG null"_s);
            selectFallback(choice, settings);
        } else if (choice.country == u"CN"_s) {
            trace(u"SRV-CN"_s);
            selectServer(choice, u"CN"_s, settings.bases.china, settings);
        } else if (isAsiaCountry(choice.country)) {
            trace(u"SRV-SG"_s);
            choice.country = u"SG"_s;
            selectServer(choice, u"SG"_s, settings.bases.singapore, settings);
        } else {
            trace(u"SRV-BR"_s);
            selectServer(choice, u"BR"_s, settings.bases.brazil, settings);
        }
    } catch (const std::exception &) {
        trace(u"Exception. Choosing SRV-SG"_s);
        selectFallback(choice, settings);
    }
    // Runs on both paths, giving e.g. " - BR (-23.5,-46.6)", or " - SG ()" when geolocation was
    // unreachable.
    choice.captionSuffix += u" ("_s + choice.loc + u')';
    return choice;
}

// BR and CN always use the production account WSDL; only SG honours bHomologacao. Any index
// outside 0..2 yields nullopt.
std::optional<ManualServerChoice> cbbServidorChange(int itemIndex, const RegionSettings &settings)
{
    const ServerBases &bases = settings.bases;
    switch (itemIndex) {
    case 0:
        return ManualServerChoice{u"BR"_s, accountWsdlLocation(bases.brazil, false),
                                  firmwareWsdlLocation(bases.brazil), u"CHANGED TO SRV-BR"_s};
    case 1:
        return ManualServerChoice{u"CN"_s, accountWsdlLocation(bases.china, false),
                                  firmwareWsdlLocation(bases.china), u"CHANGED TO SRV-CN"_s};
    case 2:
        return ManualServerChoice{u"SG"_s,
                                  accountWsdlLocation(bases.singapore, settings.bHomologacao),
                                  firmwareWsdlLocation(bases.singapore), u"CHANGED TO SRV-SG"_s};
    default:
        return std::nullopt;
    }
}

bool applyManualServerChoice(int itemIndex, const RegionSettings &settings, SoapClient &account,
                             SoapClient &firmware, QString &sigla_server,
                             const TraceFunction &trace)
{
    const std::optional<ManualServerChoice> choice = cbbServidorChange(itemIndex, settings);
    // An unknown item returns before touching the clients or sigla_server.
    if (!choice)
        return false;
    pointClientsAt(account, firmware, choice->accountWsdl, choice->firmwareWsdl);
    sigla_server = choice->sigla_server;
    // trace may be empty here, so it is checked before the call.
    if (trace)
        trace(choice->traceLine);
    return true;
}

void pointClientsAt(SoapClient &account, SoapClient &firmware, const QString &accountWsdl,
                    const QString &firmwareWsdl)
{
    account.setWsdlLocation(accountWsdl);
    firmware.setWsdlLocation(firmwareWsdl);
}
