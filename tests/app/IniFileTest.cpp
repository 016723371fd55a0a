/*
 * Tests IniFile, which reads and edits one settings file in place, and IniTable, a copy of such a
 * file read once. Before each test a shared fixture file is written, and IniFile reads it by
 * profile-style rules: names ignore case, blanks are trimmed, the first match wins and nothing is
 * unquoted. Other tests cover number and boolean parsing, a missing file, and writes that keep
 * line endings and key spelling. They also cover writes refused because they would add lines, and
 * UTF-8 read with a Latin-1 fallback.
 */
#include "app/IniFile.h"
#include "app/IniTable.h"

#include "tests/app/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each line targets one rule: a comment and a key before any section, padded names, several number
// spellings, an empty value, a value full of separators, a repeated key, and a second section
// whose name differs from the first only in case.
const QByteArray kFixture = "; comment line\n"
                            "stray=before any section\n"
                            "[SIST]\n"
                            "software_type=1\n"
                            "  Limit_Channel_MVX = 16  \n"
                            "flag=2\n"
                            "zero=0\n"
                            "text=abc\n"
                            "hex=0x1F\n"
                            "dollar=$10\n"
                            "neg=-3\n"
                            "big=99999999999\n"
                            "empty=\n"
                            "literal=\"a;b\\c\" = d\n"
                            "dup=first\n"
                            "dup=second\n"
                            "[sist]\n"
                            "late=1\n";

class IniFileTest : public ::testing::Test
{
protected:
    // The fixture is rewritten before each test, so a test that deletes or edits it cannot affect
    // the next one.
    void SetUp() override { folder.write(u"test.ini"_s, kFixture); }
    TempProgramFolder folder;
    IniFile ini{folder.path(u"test.ini"_s)};
};

TEST_F(IniFileTest, ReadsStringsWithProfileRules)
{
    struct Case
    {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
        {"SIST", "software_type", "1"},
        {"sist", "LIMIT_CHANNEL_mvx", "16"},   // names ignore case, blanks trimmed
        {"SIST", "empty", ""},                 // present but empty is not the default
        {"SIST", "literal", "\"a;b\\c\" = d"}, // no unquoting or unescaping
        {"SIST", "dup", "first"},              // first key wins
        {"SIST", "late", "fallback"},          // only the first matching section is seen
        {"SIST", "missing", "fallback"},
        {"NOPE", "software_type", "fallback"},
        {"", "stray", "fallback"}, // lines before any section belong to none
    };
    // Each failure prints its section/key pair so the failing case can be found among the nine.
    for (const Case &c : cases) {
        EXPECT_EQ(
            ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), u"fallback"_s),
            QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
}

// The table read once answers every lookup as the file does, and goes on answering after
// the file is gone.
TEST_F(IniFileTest, ATableReadOnceAnswersAsTheFile)
{
    // Every section is crossed with every key, 4 × 15 = 60 lookups, and each is checked through
    // all three readers, including the empty section and keys the file lacks.
    const IniTable table = IniTable::readFile(ini.path());
    const char *const sections[] = {"SIST", "sist", "NOPE", ""};
    const char *const keys[] = {"software_type", "LIMIT_CHANNEL_mvx",
                                "flag",          "zero",
                                "text",          "hex",
                                "dollar",        "neg",
                                "big",           "empty",
                                "literal",       "dup",
                                "late",          "missing",
                                "stray"};
    QStringList answers;
    for (const char *section : sections) {
        for (const char *key : keys) {
            const QString s = QString::fromUtf8(section);
            const QString k = QString::fromUtf8(key);
            EXPECT_EQ(table.readString(s, k, u"fallback"_s), ini.readString(s, k, u"fallback"_s))
                << section << "/" << key;
            EXPECT_EQ(table.readInteger(s, k, 7), ini.readInteger(s, k, 7))
                << section << "/" << key;
            EXPECT_EQ(table.readBool(s, k, true), ini.readBool(s, k, true))
                << section << "/" << key;
            answers.append(table.readString(s, k, u"fallback"_s));
        }
    }
    // Deleting the file shows the table holds its own copy: the second pass over the same 60
    // lookups must give the same answers as the first.
    ASSERT_TRUE(QFile::remove(ini.path()));
    QStringList after;
    for (const char *section : sections)
        for (const char *key : keys)
            after.append(table.readString(QString::fromUtf8(section), QString::fromUtf8(key),
                                          u"fallback"_s));
    EXPECT_EQ(after, answers);
    // Reading a missing file gives a table with no values rather than a failure.
    EXPECT_EQ(IniTable::readFile(ini.path()).value(u"SIST"_s, u"software_type"_s), std::nullopt);
}

TEST_F(IniFileTest, ParsesIntegersAndBooleansOrKeepsTheDefault)
{
    struct Case
    {
        const char *key;
        int integer;  // with default 7
        bool boolean; // with default true
    };
    // "0x1F" gives 31 and "$10" gives 16, both read as hexadecimal. "99999999999" does not fit an
    // int, so it keeps 7, as do text, empty and missing keys. Booleans follow the number: 0 is
    // false, any other parsed number is true, and anything unparsed keeps the default.
    const Case cases[] = {
        {"flag", 2, true}, {"zero", 0, false},   {"text", 7, true},
        {"hex", 31, true}, {"dollar", 16, true}, {"neg", -3, true},
        {"big", 7, true},  {"empty", 7, true},   {"missing", 7, true},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(ini.readInteger(u"SIST"_s, key, 7), c.integer) << c.key;
        EXPECT_EQ(ini.readBool(u"SIST"_s, key, true), c.boolean) << c.key;
    }
    // With a default of false, an unparsed value stays false, so text is never read as true.
    EXPECT_FALSE(ini.readBool(u"SIST"_s, u"text"_s, false));
}

TEST(IniFile, MissingFileYieldsDefaultsAndIsNoError)
{
    TempProgramFolder folder;
    const IniFile ini(folder.path(u"absent.ini"_s));
    // A missing file still counts as readable; it simply has no keys.
    EXPECT_TRUE(ini.isReadable());
    EXPECT_EQ(ini.readString(u"SIST"_s, u"software_type"_s, u"x"_s), u"x"_s);
    EXPECT_EQ(ini.readInteger(u"SIST"_s, u"system_type"_s, 5), 5);
}

TEST(IniFile, WritesCreateFileSectionAndKeyAndKeepTheRest)
{
    TempProgramFolder folder;
    IniFile ini(folder.path(u"new.ini"_s));
    // The first write creates the file. Sections appear in the order of their first write,
    // booleans are written as 1 or 0, and a one-space value is kept as is.
    ASSERT_TRUE(ini.writeString(u"SIST"_s, u"saved_user"_s, u" "_s));
    ASSERT_TRUE(ini.writeBool(u"SIST"_s, u"use_saved_user"_s, true));
    ASSERT_TRUE(ini.writeInteger(u"LANG"_s, u"ID"_s, 65535));
    EXPECT_EQ(folder.read(u"new.ini"_s),
              "[SIST]\nsaved_user= \nuse_saved_user=1\n[LANG]\nID=65535\n");

    // Replacing keeps the key's spelling and position; a new key goes after the
    // section's last entry, before the blank line that separates sections.
    folder.write(u"crlf.ini"_s, "[SIST]\r\nUse_Saved_User=1\r\n\r\n[KIVO]\r\na=b\r\n");
    IniFile crlf(folder.path(u"crlf.ini"_s));
    // "sist" matches "[SIST]" and the key matches "Use_Saved_User" regardless of case. The file's
    // CRLF endings are reused for the inserted line.
    ASSERT_TRUE(crlf.writeBool(u"sist"_s, u"use_saved_user"_s, false));
    ASSERT_TRUE(crlf.writeString(u"SIST"_s, u"saved_pass"_s, u"ab12"_s));
    EXPECT_EQ(folder.read(u"crlf.ini"_s),
              "[SIST]\r\nUse_Saved_User=0\r\nsaved_pass=ab12\r\n\r\n[KIVO]\r\na=b\r\n");
    EXPECT_FALSE(crlf.readBool(u"SIST"_s, u"use_saved_user"_s, true));
}

TEST(IniFile, RefusesWritesThatWouldInjectLines)
{
    TempProgramFolder folder;
    folder.write(u"s.ini"_s, "[SIST]\nsaved_user=a\n");
    IniFile ini(folder.path(u"s.ini"_s));
    // Each write is refused before the file is touched, because it could start a new line, key or
    // section: a newline in a value, '=' or '[' in a key, or ']' in a section name. The final
    // check confirms nothing was written.
    EXPECT_FALSE(ini.writeString(u"SIST"_s, u"saved_user"_s, u"x\nsaved_pass=y"_s));
    EXPECT_FALSE(ini.writeString(u"SIST"_s, u"a=b"_s, u"1"_s));
    EXPECT_FALSE(ini.writeString(u"SI]ST"_s, u"k"_s, u"1"_s));
    EXPECT_FALSE(ini.writeString(u"SIST"_s, u"[KIVO]"_s, u"1"_s));
    EXPECT_EQ(folder.read(u"s.ini"_s), "[SIST]\nsaved_user=a\n");
}

TEST(IniFile, ReadsUtf8AndFallsBackToLatin1)
{
    TempProgramFolder folder;
    // The first file is UTF-8 with extra bytes before its first section; the second stores the
    // same word in single-byte Latin-1. Both must read as the same text.
    folder.write(u"utf8.ini"_s, "\xEF\xBB\xBF[0]\nMSG=Configura\xC3\xA7\xC3\xA3o\n");
    folder.write(u"latin1.ini"_s, "[0]\nMSG=Configura\xE7\xE3o\n");
    for (const QString &name : {u"utf8.ini"_s, u"latin1.ini"_s}) {
        EXPECT_EQ(IniFile(folder.path(name)).readString(u"0"_s, u"MSG"_s, {}), u"Configuração"_s)
            << name.toStdString();
    }
    IniFile utf8(folder.path(u"utf8.ini"_s));
    // Writing to the UTF-8 file keeps its leading bytes and encodes the new value as UTF-8, after
    // the section's last entry.
    ASSERT_TRUE(utf8.writeString(u"0"_s, u"OTHER"_s, u"ação"_s));
    EXPECT_EQ(folder.read(u"utf8.ini"_s),
              "\xEF\xBB\xBF[0]\nMSG=Configura\xC3\xA7\xC3\xA3o\nOTHER=a\xC3\xA7\xC3\xA3o\n");
}

} // namespace
