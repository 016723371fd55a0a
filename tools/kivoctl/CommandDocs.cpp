/*
 * Builds three texts from a list of registered commands: a plain usage listing, a roff manual page
 * and a bash completion function. The fixed parts (synopsis, global options, files, exit status)
 * are written here literally. The per-command parts come only from each Info's name and summary.
 * subcommands() and options() read the summary with regular expressions to find the words the
 * completion offers.
 */
#include "tools/kivoctl/CommandDocs.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

const char kSynopsis[] =
    "kivoctl [--program-dir DIR] [--server BASE] [--capture FILE] COMMAND [ARGS]";
// The words offered before any command name, together with every command name, in the completion's
// empty-command case.
const std::vector<std::string> kGlobalOptions = {"--program-dir", "--server", "--capture",
                                                 "--help"};

// Keeps first-seen order and drops repeats, so a summary that mentions an option twice yields it
// once.
void addOnce(std::vector<std::string> &words, const std::string &word)
{
    if (std::find(words.begin(), words.end(), word) == words.end())
        words.push_back(word);
}

// Roff treats a leading "." or "'" as a request and "\" as an escape.
std::string roff(const std::string &text)
{
    // Every hyphen becomes \- so options print as minus signs, e.g. "run --x" becomes "run \-\-x";
    // the leading-dot guard is checked after escaping, so a leading backslash, already turned into
    // \e, does not trigger it.
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

// Words joined by single spaces with no leading or trailing space; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string> &words)
{
    std::string out;
    for (const std::string &word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

} // namespace

namespace CommandDocs {

std::vector<std::string> subcommands(const CommandRegistry::Info &command)
{
    std::vector<std::string> words;
    // A lowercase word followed by an option, a bracket or a parenthesis.
    const std::string word = "([a-z][a-z-]*) +(?=--|\\[|\\()";
    // The word counts only at the start of the summary, after a "|" and spaces, or after the
    // command's own name. For the summary "show --id N | set [--force] NAME", "show" matches at
    // the start (before " --") and "set" after "| " (before " ["). "N" and "NAME" fail the
    // lowercase rule.
    const std::regex pattern("(?:^|\\| *|\\b" + command.name + " +)" + word);
    for (auto it = std::sregex_iterator(command.summary.begin(), command.summary.end(), pattern);
         it != std::sregex_iterator(); ++it)
        addOnce(words, (*it)[1]);
    return words;
}

std::vector<std::string> options(const CommandRegistry::Info &command)
{
    std::vector<std::string> words;
    // Every --word anywhere in the summary, including those that belong to a subcommand, in
    // first-seen order.
    const std::regex pattern("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(command.summary.begin(), command.summary.end(), pattern);
         it != std::sregex_iterator(); ++it)
        addOnce(words, it->str());
    return words;
}

std::string usage(const std::vector<CommandRegistry::Info> &commands)
{
    std::ostringstream out;
    // One line per command in the order given; CommandRegistry::list() supplies them sorted by
    // name.
    out << "usage: " << kSynopsis << "\n\ncommands:\n";
    for (const auto &command : commands)
        out << "  " << command.name << "  " << command.summary << "\n";
    return out.str();
}

std::string manPage(const std::vector<CommandRegistry::Info> &commands, const std::string &version)
{
    std::ostringstream out;
    // The date field of .TH is left empty; the version goes through roff() so a hyphen or
    // backslash in it is escaped inside the quoted argument.
    out << ".TH KIVOCTL 1 \"\" \"kivoctl " << roff(version) << "\" \"User Commands\"\n"
        << ".SH NAME\nkivoctl \\- drive the Kivo configuration software without windows\n"
        << ".SH SYNOPSIS\n.B kivoctl\n.RB [ \\-\\-program\\-dir\n.IR DIR ]\n"
        << ".RB [ \\-\\-server\n.IR BASE ]\n.RB [ \\-\\-capture\n.IR FILE ]\n"
        << ".I COMMAND\n.RI [ ARGS ]\n"
        << ".SH DESCRIPTION\n"
        << "kivoctl runs the configuration software's core for scripts, diagnostics and tests. "
           "It reads the settings files of its program folder, prints results as JSON on "
           "standard output, progress and diagnostics on standard error, and exits with a "
           "non-zero status and a one-line error on failure.\n"
        << ".PP\nCommands that broadcast on the LAN reach every device of the local network.\n"
        << ".SH OPTIONS\n"
        << ".TP\n.BI \\-\\-program\\-dir \" DIR\"\nRead the settings files of another program "
           "folder (default: the folder of kivoctl).\n"
        << ".TP\n.BI \\-\\-server \" BASE\"\nUse the web services at BASE, an http:// address "
           "ending in /, instead of the region's.\n"
        << ".TP\n.BI \\-\\-capture \" FILE\"\nWrite every datagram and TCP message that the "
           "command exchanges with centrals and cameras to FILE, a pcapng capture that "
           "Wireshark and tcpdump read, each packet commented with its decoding; written "
           "when the command ends, also after a failure.\n"
        << ".TP\n.B \\-\\-help\nPrint the commands and exit.\n"
        << ".SH COMMANDS\n";
    // Each command becomes a tagged paragraph: its name in bold, then its summary, both escaped by
    // roff().
    for (const auto &command : commands)
        out << ".TP\n.B " << roff(command.name) << "\n" << roff(command.summary) << "\n";
    out << ".SH FILES\n"
        << ".TP\n.I /opt/kivo\\-config/\nThe program folder: settings, messages, pictures.\n"
        << ".TP\n.I ~/.local/share/kivo\\-config/\nWhat the program writes for its user "
           "(remembered login, backups, logs) when the program folder is installed.\n"
        << ".SH EXIT STATUS\n0 on success, 1 when the command failed, 2 on a usage error.\n"
        << ".SH SEE ALSO\n.BR kivo\\-config (1)\n";
    return out.str();
}

std::string bashCompletion(const std::vector<CommandRegistry::Info> &commands)
{
    std::vector<std::string> names;
    for (const auto &command : commands)
        names.push_back(command.name);
    std::ostringstream out;
    // The generated function first offers file names after --program-dir, --from or --capture. It
    // then scans the words before the cursor. The value after --program-dir, --server or --capture
    // is skipped only while no command has been seen. The first bare word is taken as the command,
    // and later bare words are counted in position.
    out << "# bash completion for kivoctl, made from its table of commands\n"
        << "_kivoctl()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    case $prev in\n"
        << "        --program-dir|--from|--capture) COMPREPLY=($(compgen -f -- \"$cur\")); "
           "return ;;\n"
        << "    esac\n"
        << "    local i command= position=0\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "        case ${COMP_WORDS[i]} in\n"
        << "            --program-dir|--server|--capture) [[ -z $command ]] && ((i++)) ;;\n"
        << "            -*) ;;\n"
        << "            *) if [[ -z $command ]]; then command=${COMP_WORDS[i]}; "
           "else ((position++)); fi ;;\n"
        << "        esac\n"
        << "    done\n"
        << "    local words\n"
        << "    case $command in\n"
        << "        '') words=\"" << joined(kGlobalOptions) << " " << joined(names) << "\" ;;\n";
    // Each command gets its own case. When its summary names subcommands, the first word after the
    // command offers them unless the current word starts with -, and any later word offers the
    // command's options. Otherwise only its options are offered.
    for (const auto &command : commands) {
        const std::vector<std::string> subs = subcommands(command);
        const std::string opts = joined(options(command));
        out << "        " << command.name << ")\n";
        if (!subs.empty())
            out << "            if ((position == 0)) && [[ $cur != -* ]]; then words=\""
                << joined(subs) << "\"; else words=\"" << opts << "\"; fi ;;\n";
        else
            out << "            words=\"" << opts << "\" ;;\n";
    }
    // An unknown command leaves words empty, so compgen offers nothing.
    out << "    esac\n"
        << "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        << "}\n"
        << "complete -F _kivoctl kivoctl\n";
    return out.str();
}

} // namespace CommandDocs
