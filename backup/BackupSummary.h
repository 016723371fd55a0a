#pragma once

#include <nlohmann/json.hpp>

// A readable summary of a checked backup document: who and when, and per central its
// name, MAC and the number of devices, loads, keypads and keys, then the scenes with
// their number of steps and the number of user-central links.
nlohmann::ordered_json summarizeBackup(const nlohmann::ordered_json &document);
