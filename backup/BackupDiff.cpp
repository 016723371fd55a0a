/*
 * Compares two checked backup documents record by record. keyed turns each document into its
 * records, with the file's own string members as a leading "user" record, and keys each record by
 * kind, id and occurrence. diffBackups indexes both sides by key, reports unmatched keys as
 * removed or added, and for matched keys emits one entry per field whose value differs or that
 * exists on one side only.
 */
#include "backup/BackupDiff.h"

#include "backup/BackupReader.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

using Json = nlohmann::ordered_json;

namespace {

// A record's key: kind, id and how many records of that kind and id came before it.
using Key = std::tuple<std::string, std::string, int>;

// The file's own scalar members, as one record.
BackupRecord userRecord(const Json &document)
{
    // "saved_at" is skipped, so the date a backup was taken never counts as a change; non-string
    // members, which are the tables, are skipped as well.
    BackupRecord user{"user", document.at("id").get<std::string>(), {}};
    for (const auto &[name, value] : document.items()) {
        if (value.is_string() && name != "saved_at")
            user.fields.emplace_back(name, value.get<std::string>());
    }
    return user;
}

std::vector<std::pair<Key, BackupRecord>> keyed(const Json &document)
{
    std::vector<BackupRecord> records = backupRecords(document);
    records.insert(records.begin(), userRecord(document));
    std::map<std::pair<std::string, std::string>, int> seen;
    std::vector<std::pair<Key, BackupRecord>> out;
    for (BackupRecord &r : records) {
        // n counts earlier records with the same kind and id. Two "box" records with id "7" get
        // the keys (box, 7, 0) and (box, 7, 1), so duplicates pair up in file order.
        const int n = seen[{r.kind, r.id}]++;
        out.emplace_back(Key{r.kind, r.id, n}, std::move(r));
    }
    return out;
}

Json brief(const BackupRecord &r)
{
    Json j;
    j["kind"] = r.kind;
    j["id"] = r.id;
    for (const auto &[name, value] : r.fields) {
        if (name == "name")
            j["name"] = value;
    }
    return j;
}

const std::string *fieldOf(const BackupRecord &r, const std::string &name)
{
    for (const auto &[n, v] : r.fields) {
        if (n == name)
            return &v;
    }
    return nullptr;
}

} // namespace

Json diffBackups(const Json &before, const Json &after)
{
    const auto old = keyed(before);
    const auto now = keyed(after);
    // The pointers point into old and now, which outlive both maps. Keys are unique by
    // construction, so no entry is overwritten.
    std::map<Key, const BackupRecord *> oldByKey, nowByKey;
    for (const auto &[key, r] : old)
        oldByKey[key] = &r;
    for (const auto &[key, r] : now)
        nowByKey[key] = &r;

    Json added = Json::array(), removed = Json::array(), changed = Json::array();
    for (const auto &[key, r] : old) {
        if (!nowByKey.count(key))
            removed.push_back(brief(r));
    }
    for (const auto &[key, r] : now) {
        const auto it = oldByKey.find(key);
        if (it == oldByKey.end()) {
            added.push_back(brief(r));
            continue;
        }
        const BackupRecord &was = *it->second;
        // A field missing from the old record gets a null "from"; equal values produce no entry.
        // fieldOf returns the first field of a given name.
        for (const auto &[name, value] : r.fields) {
            const std::string *from = fieldOf(was, name);
            if (from && *from == value)
                continue;
            Json c;
            c["kind"] = r.kind;
            c["id"] = r.id;
            c["field"] = name;
            c["from"] = from ? Json(*from) : Json(nullptr);
            c["to"] = value;
            changed.push_back(std::move(c));
        }
        // Fields that exist only in the old record come after the new record's fields, each with a
        // null "to".
        for (const auto &[name, value] : was.fields) {
            if (fieldOf(r, name))
                continue;
            Json c;
            c["kind"] = r.kind;
            c["id"] = r.id;
            c["field"] = name;
            c["from"] = value;
            c["to"] = nullptr;
            changed.push_back(std::move(c));
        }
    }
    Json diff;
    diff["added"] = std::move(added);
    diff["removed"] = std::move(removed);
    diff["changed"] = std::move(changed);
    return diff;
}
