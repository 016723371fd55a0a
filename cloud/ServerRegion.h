#pragma once

#include "app/ServerBases.h"
#include "app/TraceFunction.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class Pacer;
class SoapClient;
struct StartupSettings;

// Countries served by the Singapore server.
inline constexpr std::array<const char *, 23> VET_PAISES_ASIA = {
    "HK", "TH", "AU", "MY", "NC", "SG", "PH", "PF", "JP", "KR", "KP", "NZ",
    "IN", "ID", "VN", "TW", "PG", "LK", "MM", "BD", "LA", "KH", "NP"};
bool isAsiaCountry(const QString &country);

QString accountWsdlLocation(const QString &serverBase, bool homologation);
QString firmwareWsdlLocation(const QString &serverBase);

struct RegionSettings
{
    ServerBases bases = defaultServerBases();
    bool using_china = false;
    bool bHomologacao = false;
};

// The servers, China use and homologation of the settings read at start-up.
RegionSettings regionSettingsOf(const StartupSettings &settings);

// Outcome of the start-up region choice.
struct RegionChoice
{
    QString country; // two-letter code, "NULL" or empty as the answers left it
    QString loc;     // "lat,lon", "NULL", or empty when the service was not reached
    QString city;
    QString sigla_server; // "BR", "SG" or "CN"
    QString serverBase;
    QString accountWsdl;
    QString firmwareWsdl;
    QString captionSuffix; // " - XX" then " (" + loc + ")", appended to the window title
};

// Fetches a URL and returns the body; raises on any failure (WebServiceError).
using HttpGet = std::function<QByteArray(const QUrl &url)>;

// Picks the region server from the PC's IP geolocation, falling back to reverse
// geocoding of its location. Never fails: any error ends at the Singapore server, or
// the China server with using_china.
RegionChoice chooseServerRegion(const HttpGet &get, const RegionSettings &settings, Pacer &pacer,
                                const TraceFunction &trace);

// The manual choice of the hidden server list: item 0 "BR", 1 "CN", 2 "SG".
struct ManualServerChoice
{
    QString sigla_server;
    QString accountWsdl;
    QString firmwareWsdl;
    QString traceLine;
};
std::optional<ManualServerChoice> cbbServidorChange(int itemIndex, const RegionSettings &settings);
// Carries out the manual choice of item `itemIndex`: points both clients at that server,
// sets `sigla_server` and traces the choice. An unknown item changes nothing (false).
bool applyManualServerChoice(int itemIndex, const RegionSettings &settings, SoapClient &account,
                             SoapClient &firmware, QString &sigla_server,
                             const TraceFunction &trace);

// Points the account and firmware clients at their WSDL locations.
void pointClientsAt(SoapClient &account, SoapClient &firmware, const QString &accountWsdl,
                    const QString &firmwareWsdl);
