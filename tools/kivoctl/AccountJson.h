#pragma once

#include <nlohmann/json.hpp>

class TBancoDados;

// The whole account database as JSON: its six tables, each record with its fields named
// as in the model and its child tables under their table field names. References to
// other records (parents, tiles) are left out; a record's list of user-central links is
// given as the links' ids.
nlohmann::ordered_json accountToJson(const TBancoDados &db);
