#pragma once

#include "tools/kivoctl/Command.h"

#include <string>
#include <vector>

// The texts made from kivoctl's table of commands, so that none of them can drift from
// the commands that exist: the usage text, the manual page (roff) and the bash
// completion script.
namespace CommandDocs {

std::string usage(const std::vector<CommandRegistry::Info> &commands);
std::string manPage(const std::vector<CommandRegistry::Info> &commands, const std::string &version);
std::string bashCompletion(const std::vector<CommandRegistry::Info> &commands);

// What a command's summary names: its subcommands (a lowercase word that opens the
// usage, follows the command's own name or follows "|") and its "--options".
std::vector<std::string> subcommands(const CommandRegistry::Info &command);
std::vector<std::string> options(const CommandRegistry::Info &command);

} // namespace CommandDocs
