#include "backup/BackupDiff.h"
#include "backup/BackupDocument.h"
#include "backup/BackupReader.h"
#include "backup/BackupSnapshot.h"
#include "backup/BackupSummary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

BackupSnapshot sample()
{
    BackupSnapshot s;
    s.savedAt = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 59));
    s.id = 7;
    s.user = u"ana"_s;
    BackupCentral casa{12, 1, u"00-1A-2B-3C-4D-5E"_s, u"Casa"_s, u"V1.50"_s, 1, {}, {}};
    BackupDevice plug{40, 5, 3, u"Plug"_s, 1, u"1"_s, 3, {}};
    plug.lcargas.push_back({401, 40, 0, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, -1});
    plug.lcargas.push_back({402, 40, 0, 3, 3, 2, 1, 0, 0, 0, 0, 0, 0, -1});
    casa.ldispositivos.push_back(plug);
    BackupKeypad keypad{41, 5, 4, u"Keypad"_s, 4, 2, 3, u"1"_s, {}};
    keypad.lkeypadkeys = {{411, 41, 1, 0, 0, 0}, {412, 41, 2, 0, 0, 0}};
    casa.lkeypads.push_back(keypad);
    s.lcentrais.push_back(casa);
    s.lcenastemp.push_back({61, 1, 5, 21, u"Noite"_s, 0, 254, 254, 254, 254, 254, 7, {}});
    s.lusercentrallocals.push_back({5, 7, 12, 1});
    return s;
}

Json readBack(const BackupSnapshot &s)
{
    return readBackupDocument(renderBackupDocument(s));
}

} // namespace

TEST(BackupViewer, SummaryCountsWhatTheFileHolds)
{
    const Json summary = summarizeBackup(readBack(sample()));
    EXPECT_EQ(summary["user"], "ana");
    EXPECT_EQ(summary["saved_at"], "2024/05/17");
    ASSERT_EQ(summary["centrals"].size(), 1u);
    const Json &casa = summary["centrals"][0];
    EXPECT_EQ(casa["name"], "Casa");
    EXPECT_EQ(casa["devices"], 1);
    EXPECT_EQ(casa["loads"], 2);
    EXPECT_EQ(casa["keypads"], 1);
    EXPECT_EQ(casa["keys"], 2);
    EXPECT_EQ(summary["scenes"][0]["name"], "Noite");
    EXPECT_EQ(summary["user_central_locals"], 1);
}

TEST(BackupViewer, DiffNamesAddedRemovedAndChangedRecordsByIdAndField)
{
    const BackupSnapshot before = sample();
    BackupSnapshot after = sample();
    after.lcentrais[0].ldispositivos[0].nome = u"Plug da sala"_s;
    after.lcentrais[0].ldispositivos[0].lcargas.pop_back();
    after.lcentrais[0].lkeypads[0].lkeypadkeys.push_back({413, 41, 3, 0, 5, 0});
    after.email = u"ana@new.example"_s;

    const Json diff = diffBackups(readBack(before), readBack(after));
    EXPECT_EQ(diff["added"], Json::parse(R"([{"kind":"key","id":"413"}])"));
    EXPECT_EQ(diff["removed"], Json::parse(R"([{"kind":"load","id":"402"}])"));
    EXPECT_EQ(
        diff["changed"],
        Json::parse(R"([{"kind":"user","id":"7","field":"email","from":"","to":"ana@new.example"},
                              {"kind":"device","id":"40","field":"name","from":"Plug","to":"Plug da sala"}])"));
    EXPECT_EQ(diffBackups(readBack(before), readBack(before))["changed"], Json::array());
}

TEST(BackupViewer, DamagedOrForeignFilesGiveAClearError)
{
    const QByteArray good = renderBackupDocument(sample());
    QByteArray other = good;
    other.replace("Celora One Configuration Software", "Another Program");
    QByteArray numberId = good;
    numberId.replace("\"id\":\"401\"", "\"id\":401");
    QByteArray noBoxes = good;
    noBoxes.replace("\"boxes\"", "\"crates\"");
    QByteArray objectLoads = good;
    objectLoads.replace("\"loads\":[", "\"loads\":{\"x\":[");
    objectLoads.replace("]}],\"keypads\"", "]}}],\"keypads\"");
    const struct
    {
        QByteArray content;
        const char *reason;
    } cases[] = {
        {good.left(good.size() / 2), "not JSON"}, {"[]", "not a JSON object"},
        {"{}", "not a backup of this program"},   {other, "not a backup of this program"},
        {numberId, "has no text \"id\""},         {noBoxes, "no \"boxes\" list"},
        {objectLoads, "is not a list"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            readBackupDocument(c.content);
            ADD_FAILURE() << "accepted";
        } catch (const BackupReadError &error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    EXPECT_NO_THROW(readBackupDocument(good));
}
