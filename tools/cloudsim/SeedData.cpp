/*
 * Loads a JSON seed file into SeedData and copies its account rows into an AccountStore. loadSeed
 * fills the firmware releases, product tables, lookup answers and postal codes, and it keeps the
 * raw "tables" object. applySeed then walks the schema and inserts each table's rows, converting
 * each column to its declared type. Both functions report a failure through *error and return
 * false, and JSON type errors become messages.
 */
#include "tools/cloudsim/SeedData.h"

#include "tools/cloudsim/AccountStore.h"
#include "tools/cloudsim/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using nlohmann::json;

namespace cloudsim {

namespace {
// Strings come back unquoted and null comes back as empty text; any other value becomes its
// compact JSON text, so 5 gives "5" and true gives "true".
QString text(const json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

// The text of obj[key], or the empty text when obj has no such member.
QString member(const json &obj, const char *key)
{
    return obj.is_object() && obj.contains(key) ? text(obj.at(key)) : QString();
}

QString srecordLine(const QByteArray &type, const QByteArray &payload)
{
    // payload = address and data bytes; the count covers them and the checksum.
    QByteArray record;
    record.append(char(payload.size() + 1));
    record.append(payload);
    int sum = 0;
    for (char b : record)
        sum += quint8(b);
    // The checksum is the ones' complement of the low byte of the sum over the count and payload
    // bytes. Example: payload 00 00 gives count 3, sum 3 and checksum 252, so the line is "S1" +
    // "030000FC".
    record.append(char(255 - (sum % 256)));
    return QString::fromLatin1(type + record.toHex().toUpper());
}
} // namespace

static bool applyRows(const SeedData &seed, AccountStore &store, QString *error);

// Emits a header record, then lines - 2 data records of 16 bytes each starting at address 0x1000,
// then an end record, joined by newlines with a trailing one. Fewer than three lines still give
// the header and end records.
QString makeSRecordImage(int lines)
{
    QStringList out;
    out << srecordLine("S0", QByteArray::fromHex("0000") + QByteArray("kivo-cloudsim"));
    const QByteArray placeholders = QByteArray::fromHex("0050C2883F00121E1234A5A5A5A5A5A5");
    quint16 address = 0x1000;
    for (int n = 1; n < lines - 1; ++n) {
        QByteArray payload;
        payload.append(char(address >> 8));
        payload.append(char(address & 0xFF));
        // The first data record, which is the image's second line, carries the fixed placeholder
        // bytes.
        if (n == 1) {
            payload.append(placeholders);
        } else {
            // Filler bytes stay within 20..219; for record 2, k = 0 gives 34 and k = 1 gives 47.
            for (int k = 0; k < 16; ++k)
                payload.append(char((n * 7 + k * 13) % 200 + 20));
        }
        out << srecordLine("S1", payload);
        // Addresses advance by the 16 data bytes, so records sit at 0x1000, 0x1010, 0x1020 and so
        // on.
        address += 16;
    }
    out << srecordLine("S9", QByteArray::fromHex("1000"));
    return out.join(u'\n') + u'\n';
}

bool loadSeed(const QString &path, SeedData *seed, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read seed %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    json doc;
    try {
        // Parse errors and wrong member types throw json exceptions, which are caught below; *seed
        // may already hold part of the file when that happens.
        doc = json::parse(file.readAll().toStdString());
        const QDir dir = QFileInfo(path).absoluteDir();
        seed->tables = doc.value("tables", json::object());
        for (const json &f : doc.value("firmware", json::array())) {
            FirmwareRelease release;
            release.produto = f.at("produto").get<int>();
            release.major = f.at("major").get<int>();
            release.minor = f.at("minor").get<int>();
            // An inline "image" wins over "image_file", which wins over a generated image of
            // "lines" lines (200 when unset).
            if (f.contains("image")) {
                release.image = text(f.at("image"));
            } else if (f.contains("image_file")) {
                QFile image(dir.filePath(text(f.at("image_file"))));
                if (!image.open(QIODevice::ReadOnly)) {
                    *error = u"cannot read firmware image %1"_s.arg(image.fileName());
                    return false;
                }
                release.image = QString::fromLatin1(image.readAll());
            } else {
                release.image = makeSRecordImage(f.value("lines", 200));
            }
            seed->firmware.append(release);
        }
        for (const json &t : doc.value("rx_tables", json::array()))
            seed->rxTables.insert(t.at("produto").get<int>(), text(t.at("table")));
        if (doc.contains("geolocation"))
            seed->geolocation = QByteArray::fromStdString(doc.at("geolocation").dump());
        if (doc.contains("geocode"))
            seed->geocodeCountry = member(doc.at("geocode"), "country");
        const json postalCodes = doc.value("postal_codes", json::object());
        // Keys are stored without dashes so they match the dash-stripped query of the postal-code
        // lookup.
        for (const auto &[code, address] : postalCodes.items()) {
            PostalAddress a;
            a.uf = member(address, "uf");
            a.logradouro = member(address, "logradouro");
            a.bairro = member(address, "bairro");
            a.cidade = member(address, "cidade");
            seed->postalCodes.insert(QString::fromStdString(code).remove(u'-'), a);
        }
    } catch (const json::exception &e) {
        *error = u"seed %1: %2"_s.arg(path, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Row values are type-checked only here, when get<int> runs, so a seed that loaded can still fail
// at this step.
bool applySeed(const SeedData &seed, AccountStore &store, QString *error)
{
    try {
        return applyRows(seed, store, error);
    } catch (const json::exception &e) {
        *error = u"seed: %1"_s.arg(QString::fromUtf8(e.what()));
        return false;
    }
}

static bool applyRows(const SeedData &seed, AccountStore &store, QString *error)
{
    // Following the schema order inserts parent rows before the rows that refer to them. Tables
    // the seed omits are skipped, and so are seed tables that the schema does not list.
    for (const Entity &e : entities()) {
        const std::string key = e.table.toStdString();
        if (!seed.tables.contains(key))
            continue;
        for (const json &row : seed.tables.at(key)) {
            AccountStore::Row values;
            if (row.contains("id"))
                values.insert(u"id"_s, row.at("id").get<int>());
            for (const Column &c : e.columns) {
                const std::string name = c.name.toStdString();
                if (!row.contains(name))
                    continue;
                // A text value in an integer column throws; a number in a text column is stored as
                // its JSON text.
                if (c.isInt)
                    values.insert(c.name, row.at(name).get<int>());
                else
                    values.insert(c.name, text(row.at(name)));
            }
            // Users may be seeded with the typed password: it is stored as its lower-case
            // MD5 digest unless "password_storage" is "plain".
            if (e.table == u"usuarios"_s && row.contains("password")) {
                const QString typed = text(row.at("password"));
                const bool plain = row.value("password_storage", std::string()) == "plain";
                values.insert(u"senha"_s, plain ? typed
                                                : QString::fromLatin1(
                                                      QCryptographicHash::hash(
                                                          typed.toUtf8(), QCryptographicHash::Md5)
                                                          .toHex()));
            }
            // A zero return from insert is taken as failure, and the first failing row stops the
            // whole seed.
            if (store.insert(e.table, values) == 0) {
                *error = u"seed row of %1 could not be stored: %2"_s.arg(
                    e.table, QString::fromStdString(row.dump()));
                return false;
            }
        }
    }
    return true;
}

} // namespace cloudsim
