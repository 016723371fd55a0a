#pragma once

#include <nlohmann/json.hpp>

// What changed from backup `before` to backup `after` (both checked documents): the
// records added and removed, matched by kind and id, and for records in both every member
// whose value differs ("field", "from", "to"); the file's own members (user, address,
// ...) are compared as the record of kind "user". Records that share a kind and id are
// matched in file order.
nlohmann::ordered_json diffBackups(const nlohmann::ordered_json &before,
                                   const nlohmann::ordered_json &after);
