/*
 * Renders a snapshot into the bytes of a backup file. The scalars become strings in a fixed order,
 * and each BackupRow table becomes an array of objects through the mutually recursive recordJson
 * and tableJson. The result is dumped as one compact line.
 */
#include "backup/BackupDocument.h"

#include "backup/BackupSnapshot.h"

#include <nlohmann/json.hpp>

#include <string>

using Json = nlohmann::ordered_json;

namespace {

std::string text(const QString &value)
{
    return value.toStdString();
}

std::string text(int value)
{
    return std::to_string(value);
}

// Declared ahead because recordJson and tableJson call each other, one level per nested table.
Json tableJson(const std::vector<BackupRow> &rows);

Json recordJson(const BackupRow &record)
{
    Json j;
    // Members come first, then the child tables, in the order ordered_json keeps. A table named
    // like a member would overwrite that member's value.
    for (const auto &[name, value] : record.members)
        j[name] = value;
    for (const auto &[name, rows] : record.tables)
        j[name] = tableJson(rows);
    return j;
}

Json tableJson(const std::vector<BackupRow> &rows)
{
    Json out = Json::array();
    for (const BackupRow &row : rows)
        out.push_back(recordJson(row));
    return out;
}

} // namespace

QByteArray renderBackupDocument(const BackupSnapshot &s)
{
    const QDate date = s.savedAt.date();
    // Only the date is kept, built part by part so that the given separator sits between the
    // parts. With '.', 17 May 2024 gives "2024.05.17".
    const QString savedAt = date.toString(QStringLiteral("yyyy")) + s.dateSeparator +
                            date.toString(QStringLiteral("MM")) + s.dateSeparator +
                            date.toString(QStringLiteral("dd"));

    Json j;
    j["saved_at"] = text(savedAt);
    j["generated_by"] = backupGeneratedBy;
    j["id"] = text(s.id);
    j["user"] = text(s.user);
    j["password"] = text(s.password);
    j["email"] = text(s.email);
    j["neighborhood"] = text(s.bairro);
    j["address"] = text(s.logradouro);
    j["country"] = text(s.pais);
    j["client"] = text(s.client);
    j["language"] = text(s.def_lang);
    j["boxes"] = tableJson(s.lcentrais);
    j["scenarios"] = tableJson(s.lcenastemp);
    j["user_central_locals"] = tableJson(s.lusercentrallocals);

    // QString gives valid UTF-8 (lone surrogates become replacement characters); the
    // replace handler is a guard so that rendering can never throw.
    const std::string line = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // An indent of -1 leaves out all newlines, so the only line break is this CR LF.
    return QByteArray::fromStdString(line) + "\r\n";
}
