/*
 * Runs kivoctl's messages command for each shipped language number and checks the JSON it prints
 * against messageTable(): the same number of entries, the same keys in the same order, and no text
 * made only of blanks and colons. A language number out of range must end with a nonzero exit.
 */
#include "app/Messages.h"
#include "tests/support/TestPaths.h"

#include <QProcess>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the built kivoctl on the laid-out program folder and answers its stdout.
QByteArray runKivoctl(const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(TestPaths::programDir() + u"/kivoctl"_s, arguments);
    process.waitForFinished(30000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

TEST(KivoctlMessages, ShippedLanguagesHaveEveryTextInKeyOrder)
{
    for (const char *language : {"0", "1"}) {
        int exitCode = 0;
        const QByteArray out =
            runKivoctl({u"messages"_s, u"--lang"_s, QString::fromLatin1(language)}, &exitCode);
        ASSERT_EQ(exitCode, 0) << "language " << language;
        // ordered_json keeps keys in printed order, so the walk below checks order and not only
        // the set of keys.
        const auto json = nlohmann::ordered_json::parse(out.toStdString());
        // Equal sizes are asserted first so that entry, advanced once per JSON item, never passes
        // the end of messageTable().
        ASSERT_EQ(json.size(), messageTable().size()) << "language " << language;
        auto entry = messageTable().begin();
        for (const auto &[key, value] : json.items()) {
            EXPECT_EQ(key, entry->key) << "language " << language;
            // The appended blanks and colons alone do not make a text.
            const QString text = QString::fromStdString(value.get<std::string>());
            EXPECT_FALSE(text.trimmed().remove(u':').isEmpty())
                << "language " << language << ": " << key << " is empty";
            ++entry;
        }
    }
}

TEST(KivoctlMessages, RejectsALanguageNumberOutOfRange)
{
    int exitCode = 0;
    // Only the exit code matters here; the output is ignored.
    runKivoctl({u"messages"_s, u"--lang"_s, u"65536"_s}, &exitCode);
    EXPECT_NE(exitCode, 0);
}

} // namespace
