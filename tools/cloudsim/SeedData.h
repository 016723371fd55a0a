#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

namespace cloudsim {

class AccountStore;

struct FirmwareRelease
{
    int produto = 0;
    int major = 0;
    int minor = 0;
    QString image; // S-record text
};

struct PostalAddress
{
    QString uf, logradouro, bairro, cidade;
};

// Everything a seed file holds besides the account rows: firmware, RF tables and the
// answers of the public lookups.
struct SeedData
{
    nlohmann::json tables = nlohmann::json::object();
    QList<FirmwareRelease> firmware;
    QHash<int, QString> rxTables; // by product
    QByteArray geolocation = "{}";
    QString geocodeCountry;                    // empty: the reverse geocoding finds nothing
    QHash<QString, PostalAddress> postalCodes; // digits only
};

// Reads a seed file (see README.md); relative image files are taken beside the seed.
bool loadSeed(const QString &path, SeedData *seed, QString *error);
// Inserts the seed's rows into an empty store.
bool applySeed(const SeedData &seed, AccountStore &store, QString *error);

// A valid S-record image of the given number of lines. Its second line carries the MAC
// placeholder 0050C2883F00 and the value placeholder 121E1234 that the program replaces.
QString makeSRecordImage(int lines);

} // namespace cloudsim
