#pragma once

#include <QString>

class IniTable;

// Addresses of the outside services, each an "http://" base ending in "/". The
// defaults are placeholders on this machine; section "SERVERS" of Sistema.ncs sets the
// real ones (or points the program at the simulators).
struct ServerBases
{
    QString brazil;
    QString singapore;
    QString china;
    QString geolocation;      // IP geolocation, answers at base + "json"
    QString reverseGeocoding; // answers at base + "maps/api/geocode/json"
    QString postalCode;
    QString webSite; // the account's web configuration site
};

ServerBases defaultServerBases();

// Reads section "SERVERS" (keys brazil, singapore, china, geolocation,
// reverse_geocoding, postal_code, web_site); a missing or empty key keeps its default.
ServerBases readServerBases(const IniTable &file);
