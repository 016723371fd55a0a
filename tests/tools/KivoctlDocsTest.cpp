#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString kivoctlOutput(const QStringList &arguments)
{
    QProcess process;
    process.start(TestPaths::programDir() + u"/kivoctl"_s, arguments);
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The commands that "kivoctl --help" lists, one "  NAME  summary" line each.
QStringList helpCommands()
{
    QStringList names;
    const auto lines = kivoctlOutput({u"--help"_s}).split(u'\n');
    for (const QString &line : lines) {
        const auto match = QRegularExpression(u"^  (\\S+)  "_s).match(line);
        if (match.hasMatch())
            names.append(match.captured(1));
    }
    return names;
}

// What the generated completion offers for a command line ending in the word being typed.
QString complete(const QString &script, const QString &line)
{
    QProcess bash;
    bash.start(u"bash"_s, {u"-c"_s,
                           u"source \"$1\"; read -ra COMP_WORDS <<< \"$2\"; "
                           u"[[ $2 == *' ' ]] && COMP_WORDS+=(''); "
                           u"COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kivoctl; "
                           u"echo \"${COMPREPLY[*]}\""_s,
                           u"bash"_s, script, line});
    bash.waitForFinished(10000);
    return QString::fromUtf8(bash.readAllStandardOutput()).trimmed();
}

} // namespace

// The manual page and the completion are made from the same table as the help, so every
// command listed there appears in both.
TEST(KivoctlDocs, ManualAndCompletionCoverEveryCommandOfTheHelp)
{
    const QStringList commands = helpCommands();
    ASSERT_GE(commands.size(), 8) << commands.join(u' ').toStdString();
    const QString man = kivoctlOutput({u"--print-man"_s});
    EXPECT_TRUE(man.startsWith(u".TH KIVOCTL 1"_s));
    EXPECT_TRUE(man.contains(kivoctlOutput({u"version"_s}).section(u'"', 3, 3)));

    QTemporaryDir folder;
    const QString script = folder.filePath(u"kivoctl"_s);
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kivoctlOutput({u"--print-completion"_s}).toUtf8());
    file.close();
    const QStringList offered = complete(script, u"kivoctl "_s).split(u' ');
    for (const QString &command : commands) {
        EXPECT_TRUE(man.contains(u".B "_s + command + u'\n')) << command.toStdString();
        EXPECT_TRUE(offered.contains(command)) << command.toStdString();
    }
}

// Subcommands come first after their command, then its options; global options are
// skipped with their values.
TEST(KivoctlDocs, CompletionOffersSubcommandsThenOptions)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(u"kivoctl"_s);
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kivoctlOutput({u"--print-completion"_s}).toUtf8());
    file.close();

    const struct
    {
        QString line, expected;
    } cases[] = {
        {u"kivoctl con"_s, u"config"_s},
        {u"kivoctl --program-dir /tmp acc"_s, u"account"_s},
        {u"kivoctl account d"_s, u"dump"_s},
        {u"kivoctl config "_s, u"send"_s},
        {u"kivoctl config send --dr"_s, u"--dry-run"_s},
        {u"kivoctl devices register --cou"_s, u"--count"_s},
        {u"kivoctl --capture /tmp/lan.pcapng acc"_s, u"account"_s},
        {u"kivoctl --"_s, u"--program-dir --server --capture --help"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(complete(script, c.line), c.expected) << c.line.toStdString();
}
