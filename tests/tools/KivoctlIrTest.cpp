#include "KivoctlRun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An NEC press (address 0x00, command 0x12) as 16-bit durations in 8 µs ticks, low byte
// first: leader, 32 bits, stop mark and gap, and three repeat codes.
QString necPressHex()
{
    QList<quint16> d{1125, 562};
    const quint32 bits = 0x00u | 0xFFu << 8 | 0x12u << 16 | 0xEDu << 24;
    for (int b = 0; b < 32; ++b)
        d += {70, quint16((bits >> b) & 1 ? 211 : 70)};
    d += {70, 5100};
    for (int i = 0; i < 3; ++i)
        d += {1125, 281, 70, 12000};
    QByteArray bytes;
    for (const quint16 v : d)
        bytes.append(char(v & 0xFF)).append(char(v >> 8));
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

TEST(KivoctlIr, ConvertGivesTheCodeText)
{
    const ToolRun run = runKivoctl({u"ir"_s, u"convert"_s, necPressHex()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.json["result"], 0);
    const std::string code = run.json["code"];
    EXPECT_EQ(code.rfind("0000 006D 0022 0002 0157 00AC 0015 0016 ", 0), 0u) << code;
    EXPECT_EQ(code.substr(code.size() - 19), "0157 0056 0015 0E94");

    EXPECT_NE(runKivoctl({u"ir"_s, u"convert"_s, u"6x00"_s}).exitCode, 0);
}

TEST(KivoctlIr, CheckExitsZeroOnlyWhenBothChecksHold)
{
    const struct
    {
        QString text;
        bool sizeOk;
        bool codeOk;
    } cases[] = {
        {u"0000 006D 0000 0001 0015 01FF"_s, true, true},
        {u"0000 006D 0000 0002 0015 01FF"_s, true, false},
        {u"0000 006D 03E8 0000 0015 01FF"_s, false, false},
        {u"0000 006D 0000 0001 0015 "_s, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ToolRun run = runKivoctl({u"ir"_s, u"check"_s, c.text});
        const auto json = nlohmann::ordered_json::parse(run.out);
        EXPECT_EQ(json["size_ok"], c.sizeOk);
        EXPECT_EQ(json["code_ok"], c.codeOk);
        EXPECT_EQ(run.exitCode == 0, c.sizeOk && c.codeOk);
    }
}

// Refused before logging in, so nothing goes on the network.
TEST(KivoctlIr, StoreRefusesABadCodeBeforeSendingAnything)
{
    const ToolRun run = runKivoctl({u"--server"_s, u"http://127.0.0.1:9/"_s, u"ir"_s, u"store"_s,
                                    u"--user"_s, u"u"_s, u"--password"_s, u"p"_s, u"--central"_s,
                                    u"00-1A-2B-3C-4D-5E"_s, u"--blaster"_s, u"7"_s, u"--key"_s,
                                    u"1"_s, u"--code"_s, u"0000 006D 0022 0002 0015"_s});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("IR Code error"), std::string::npos) << run.err;
}

TEST(KivoctlIr, CatalogueReadsTheShippedDatabase)
{
    // The embedded database engine loads and unloads plugins that hold thread-local
    // storage, which makes LeakSanitizer's scan at exit crash in the sanitizer builds; the
    // catalogue's reading is still checked by AddressSanitizer itself.
    QProcessEnvironment noLeakScan;
    noLeakScan.insert(u"ASAN_OPTIONS"_s,
                      qEnvironmentVariable("ASAN_OPTIONS") + u":detect_leaks=0"_s);
    const auto catalogue = [&](const QStringList &more) {
        return runKivoctl(QStringList{u"ir"_s, u"catalogue"_s} + more, 60000, noLeakScan);
    };
    const ToolRun brands = catalogue({});
    ASSERT_EQ(brands.exitCode, 0) << brands.err;
    ASSERT_TRUE(brands.json.is_array());
    ASSERT_FALSE(brands.json.empty());
    for (const auto &row : brands.json) {
        const std::string nome = row["nome"];
        EXPECT_EQ(QString::fromStdString(nome), QString::fromStdString(nome).toUpper());
    }
    const ToolRun equipment = catalogue({u"--brand"_s, QString::number(int(brands.json[0]["id"]))});
    ASSERT_EQ(equipment.exitCode, 0) << equipment.err;
    for (const auto &row : equipment.json)
        EXPECT_EQ(row["marca"], brands.json[0]["id"]);

    EXPECT_NE(catalogue({u"--model"_s, u"1"_s}).exitCode, 0);
}
