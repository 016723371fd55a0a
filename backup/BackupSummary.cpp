/*
 * Summarizes a checked backup document into counts per central and per scene. at() throws when an
 * expected member is missing, while value() gives "" when a name or MAC is absent.
 */
#include "backup/BackupSummary.h"

using Json = nlohmann::ordered_json;

namespace {

std::size_t countChildren(const Json &rows, const char *member)
{
    std::size_t n = 0;
    // Sums the sizes of each row's child list: two devices with 3 and 4 loads give 7.
    for (const Json &row : rows)
        n += row.at(member).size();
    return n;
}

} // namespace

Json summarizeBackup(const Json &document)
{
    Json summary;
    summary["user"] = document.at("user");
    summary["id"] = document.at("id");
    summary["saved_at"] = document.at("saved_at");
    Json centrals = Json::array();
    for (const Json &box : document.at("boxes")) {
        Json c;
        c["id"] = box.at("id");
        c["name"] = box.value("name", "");
        c["mac"] = box.value("mac", "");
        c["devices"] = box.at("devices").size();
        c["loads"] = countChildren(box.at("devices"), "loads");
        c["keypads"] = box.at("keypads").size();
        c["keys"] = countChildren(box.at("keypads"), "keypad_keys");
        centrals.push_back(std::move(c));
    }
    summary["centrals"] = std::move(centrals);
    Json scenes = Json::array();
    for (const Json &scene : document.at("scenarios")) {
        Json s;
        s["id"] = scene.at("id");
        s["name"] = scene.value("name", "");
        s["steps"] = scene.at("scenarios_loads").size();
        scenes.push_back(std::move(s));
    }
    summary["scenes"] = std::move(scenes);
    // Only the number of links is kept, none of their members.
    summary["user_central_locals"] = document.at("user_central_locals").size();
    return summary;
}
