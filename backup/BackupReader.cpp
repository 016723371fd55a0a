/*
 * Validates backup documents and lists their records. A static Table tree describes where each
 * nested list lies and what its rows are called. walk descends this tree, checking that every
 * expected list is an array, every other member is a string and every row is an object with a text
 * id, and it collects records when asked. readBackupDocument runs walk only to check,
 * readBackupFile adds the path to its messages, and backupRecords walks again to collect, relying
 * on the document having passed the check.
 */
#include "backup/BackupReader.h"

#include "backup/BackupDocument.h"

#include <QFile>

using Json = nlohmann::ordered_json;

namespace {

// The tables of a backup: where each lies and what its records are called.
struct Table
{
    const char *member;
    const char *kind;
    std::vector<Table> children;
};

const std::vector<Table> &tables()
{
    // Built once, on the first call. The nesting mirrors the file: box rows hold "devices" and
    // "keypads", device rows hold "loads", keypad rows hold "keypad_keys", and scenario rows hold
    // "scenarios_loads".
    static const std::vector<Table> all{
        {"boxes",
         "box",
         {{"devices", "device", {{"loads", "load", {}}}},
          {"keypads", "keypad", {{"keypad_keys", "key", {}}}}}},
        {"scenarios", "scenario", {{"scenarios_loads", "step", {}}}},
        {"user_central_locals", "user_central_local", {}},
    };
    return all;
}

bool isTableMember(const std::vector<Table> &children, const std::string &name)
{
    for (const Table &t : children) {
        if (name == t.member)
            return true;
    }
    return false;
}

// Checks one object's scalars (strings only) and walks its tables, adding records.
void walk(const Json &object, const std::string &where, const std::vector<Table> &children,
          BackupRecord *record, std::vector<BackupRecord> *records)
{
    // The lists are checked first, so a missing list is reported before any bad scalar. The second
    // pass below dereferences find's result and relies on this check.
    for (const Table &table : children) {
        const auto it = object.find(table.member);
        if (it == object.end())
            throw BackupReadError(where + " has no \"" + table.member + "\" list");
        if (!it->is_array())
            throw BackupReadError(where + "." + table.member + " is not a list");
    }
    // Every member that is not a table at this level must be a string, including "id" and, at the
    // top, "generated_by"; numbers, null and nested objects all fail.
    for (const auto &[name, value] : object.items()) {
        if (isTableMember(children, name))
            continue;
        if (!value.is_string())
            throw BackupReadError(where + "." + name + " is not a text value");
        if (record)
            record->fields.emplace_back(name, value.get<std::string>());
    }
    // The record is pushed before its children are walked, so parents precede children. At the top
    // level record is null, so the document itself yields no record here.
    if (record && records)
        records->push_back(*record);
    for (const Table &table : children) {
        const auto it = object.find(table.member);
        std::size_t index = 0;
        for (const Json &row : *it) {
            // A path such as "backup.boxes[0].devices[2]", used in the error messages.
            const std::string at = where + "." + table.member + "[" + std::to_string(index++) + "]";
            if (!row.is_object())
                throw BackupReadError(at + " is not an object");
            const auto id = row.find("id");
            if (id == row.end() || !id->is_string())
                throw BackupReadError(at + " has no text \"id\"");
            BackupRecord child{table.kind, id->get<std::string>(), {}};
            walk(row, at, table.children, &child, records);
        }
    }
}

} // namespace

Json readBackupDocument(const QByteArray &content)
{
    // With no callback and exceptions turned off, invalid JSON gives a discarded value instead of
    // throwing.
    Json document = Json::parse(content.begin(), content.end(), nullptr, false);
    if (document.is_discarded())
        throw BackupReadError("not a backup: the content is not JSON");
    if (!document.is_object())
        throw BackupReadError("not a backup: the content is not a JSON object");
    const auto by = document.find("generated_by");
    if (by == document.end() || !by->is_string() || by->get<std::string>() != backupGeneratedBy)
        throw BackupReadError("not a backup of this program: \"generated_by\" is missing or "
                              "names another program");
    // Only presence is checked here; walk then requires these members to be strings.
    for (const char *member : {"saved_at", "id", "user"}) {
        if (!document.contains(member))
            throw BackupReadError(std::string("damaged backup: \"") + member + "\" is missing");
    }
    try {
        walk(document, "backup", tables(), nullptr, nullptr);
    } catch (const BackupReadError &error) {
        // The "damaged backup" prefix is added once, here; the nested walks throw the bare
        // message.
        throw BackupReadError(std::string("damaged backup: ") + error.what());
    }
    return document;
}

Json readBackupFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupReadError(path.toStdString() + ": " + file.errorString().toStdString());
    try {
        return readBackupDocument(file.readAll());
    } catch (const BackupReadError &error) {
        throw BackupReadError(path.toStdString() + ": " + error.what());
    }
}

std::vector<BackupRecord> backupRecords(const Json &document)
{
    std::vector<BackupRecord> records;
    walk(document, "backup", tables(), nullptr, &records);
    return records;
}
