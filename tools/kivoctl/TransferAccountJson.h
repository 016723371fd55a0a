#pragma once

#include <nlohmann/json.hpp>

#include <memory>

class TBancoDados;

// Reads back, from the JSON that "kivoctl account dump" prints, what a configuration
// transfer reads of an account: the centrals with their devices and loads, keypads with
// keys and user codes, scenes with their blocks, IR blasters with channels and codes, and
// the user's own scenes. Other fields and tables are left at their defaults. Throws
// CommandError when the document is not such a dump.
std::unique_ptr<TBancoDados> transferAccountFromJson(const nlohmann::json &dump);
