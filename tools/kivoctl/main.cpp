/*
 * Registers kivoctl's commands and runs the one named on the command line. Commands are kept in a
 * name-ordered map filled by CommandRegistry::add. The same map feeds the usage text, the manual
 * page and the shell completion. main first decides, before any Qt application exists, whether the
 * command draws, and creates a QGuiApplication on the offscreen platform if so. It then handles a
 * document option, strips the global options and dispatches to the command. Usage errors exit with
 * 2, a thrown exception with 1, and otherwise with the command's status, which a failed capture
 * save turns from 0 to 1.
 */
#include "tools/kivoctl/Command.h"

#include "app/FuncoesKivo.h"
#include "tools/kivoctl/Capture.h"
#include "tools/kivoctl/CommandDocs.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace {

struct Entry
{
    std::string summary;
    CommandFunction function;
    bool draws = false;
};

std::map<std::string, Entry> &commands()
{
    // A function-local static is built on first use, so add finds the table ready whenever it
    // runs, even from another file's static initialiser.
    static std::map<std::string, Entry> table;
    return table;
}

void printUsage(std::ostream &out = std::cerr)
{
    out << CommandDocs::usage(CommandRegistry::list());
}

// Options that print a text made from the table of commands and end: the help, and the
// manual page and shell completion that the build installs.
bool printDocument(const QString &option)
{
    // These options are recognised only as the first argument, and printing one ends the program
    // with status 0.
    if (option == QLatin1String("--help") || option == QLatin1String("-h"))
        printUsage(std::cout);
    else if (option == QLatin1String("--print-man"))
        std::cout << CommandDocs::manPage(CommandRegistry::list(), toStd(FileVersion()));
    else if (option == QLatin1String("--print-completion"))
        std::cout << CommandDocs::bashCompletion(CommandRegistry::list());
    else
        return false;
    return true;
}

// Whether the command named on the command line draws: the first argument after the
// global options, read before any application object exists.
bool commandDraws(int argc, char **argv)
{
    int i = 1;
    // Each global option is skipped with its value, two at a time, as main's loop does later. For
    // "--server S report ...", i reaches 3 and finds "report".
    while (i < argc && std::string_view(argv[i]).starts_with("--"))
        i += 2;
    if (i >= argc)
        return false;
    const auto found = commands().find(argv[i]);
    return found != commands().end() && found->second.draws;
}

} // namespace

bool CommandRegistry::add(const char *name, const char *summary, CommandFunction function,
                          bool draws)
{
    // Registering a name twice keeps the later entry.
    commands()[name] = {summary, std::move(function), draws};
    return true;
}

std::vector<CommandRegistry::Info> CommandRegistry::list()
{
    std::vector<Info> all;
    // The map is ordered by name, so the list comes out alphabetically.
    for (const auto &[name, entry] : commands())
        all.push_back({name, entry.summary});
    return all;
}

QString CommandContext::option(const QString &name, const QString &fallback) const
{
    // Returns the text after the first occurrence of name. The fallback is used when name is
    // absent or is the last argument.
    const auto at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

bool CommandContext::flag(const QString &name) const
{
    // True when name appears anywhere in the arguments, including as another option's value.
    return args.contains(name);
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

void printJson(const nlohmann::ordered_json &json)
{
    // Indented by two spaces. endl flushes so the JSON is out before the process exits.
    std::cout << json.dump(2) << std::endl;
}

int main(int argc, char **argv)
{
    // kivoctl never shows a window: drawing commands get their fonts from the offscreen
    // platform, whatever display there is.
    std::unique_ptr<QCoreApplication> application;
    if (commandDraws(argc, argv)) {
        // The platform must be chosen before the QGuiApplication is created, or it would not take
        // effect.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    CommandContext context;
    context.programDir = QCoreApplication::applicationDirPath();

    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && printDocument(args.first()))
        return 0;
    QString capturePath;
    // Global options are read only before the command name, and each one needs a value.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString name = args.takeFirst();
        if (args.isEmpty()) {
            std::cerr << "kivoctl: error: " << name.toStdString() << " needs a value\n";
            return 2;
        }
        if (name == QLatin1String("--program-dir")) {
            context.programDir = args.takeFirst();
        } else if (name == QLatin1String("--server")) {
            context.serverBase = args.takeFirst();
        } else if (name == QLatin1String("--capture")) {
            capturePath = args.takeFirst();
        } else {
            std::cerr << "kivoctl: error: unknown option " << name.toStdString() << "\n";
            return 2;
        }
    }
    if (args.isEmpty()) {
        printUsage();
        return 2;
    }
    const auto found = commands().find(args.first().toStdString());
    if (found == commands().end()) {
        std::cerr << "kivoctl: error: unknown command " << args.first().toStdString() << "\n";
        printUsage();
        return 2;
    }
    context.args = args.mid(1);
    std::optional<CaptureRecording> capture;
    if (!capturePath.isEmpty())
        capture.emplace(capturePath);
    // Stays 1 when the command throws, so an exception always exits with 1.
    int status = 1;
    try {
        status = found->second.function(context);
    } catch (const std::exception &error) {
        std::cerr << "kivoctl: error: " << error.what() << "\n";
    }
    // A failed capture save turns success into 1 but leaves an earlier non-zero status unchanged.
    if (capture && !capture->save() && status == 0)
        status = 1;
    return status;
}
