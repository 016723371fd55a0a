#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// What every kivoctl subcommand receives: the global options and its own arguments.
struct CommandContext
{
    QString programDir;
    QString serverBase; // empty: the program's own region choice
    QStringList args;

    // The value of "--name VALUE" among args, or fallback when absent.
    QString option(const QString &name, const QString &fallback = {}) const;
    bool flag(const QString &name) const;
};

// A failure reported to the user as one line on stderr, with a non-zero exit.
struct CommandError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

using CommandFunction = std::function<int(CommandContext &)>;

// Subcommands register themselves from their own source files with KIVOCTL_COMMAND.
namespace CommandRegistry {
// A command that `draws` (lays out text with fonts, as the installation report does) runs
// with a GUI application object on the offscreen platform; the others with a plain one.
bool add(const char *name, const char *summary, CommandFunction function, bool draws = false);

struct Info
{
    std::string name;
    std::string summary;
};
// Every registered command in name order: the one table that the usage text, the manual
// page and the shell completion are made from.
std::vector<Info> list();
} // namespace CommandRegistry

// Prints a JSON document on stdout, member order kept.
void printJson(const nlohmann::ordered_json &json);
std::string toStd(const QString &text);

#define KIVOCTL_CONCAT_INNER(a, b) a##b
#define KIVOCTL_CONCAT(a, b) KIVOCTL_CONCAT_INNER(a, b)
#define KIVOCTL_COMMAND(name, summary, function)                                                   \
    static const bool KIVOCTL_CONCAT(kivoctlRegistered_, __LINE__) =                               \
        CommandRegistry::add(name, summary, function)
#define KIVOCTL_DRAWING_COMMAND(name, summary, function)                                           \
    static const bool KIVOCTL_CONCAT(kivoctlRegistered_, __LINE__) =                               \
        CommandRegistry::add(name, summary, function, true)
