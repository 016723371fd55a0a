#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>

class TBancoDados;

// Reads back, from the JSON that "kivoctl account dump" prints, what a configuration
// transfer reads of an account: the centrals with their devices and loads, keypads with
// keys and user codes, scenes with their blocks, IR blasters with channels and codes, and
// the user's own scenes. When the dump has them, also what the installation report shows:
// the names, firmware versions, dimmer settings, radio equipment, schedules' days and
// months, cameras' names and addresses (never their logins), the users' names and the
// icon and device-type catalogues. Other fields and tables are left at their defaults.
// Throws CommandError when the document is not such a dump.
std::unique_ptr<TBancoDados> transferAccountFromJson(const nlohmann::json &dump);

// The same, from a file written by "kivoctl account dump"; a file that cannot be read or
// is not JSON is a CommandError too.
std::unique_ptr<TBancoDados> transferAccountFromFile(const QString &path);
