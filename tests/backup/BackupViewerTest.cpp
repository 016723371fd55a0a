/*
 * Tests the read side of backups: each test builds an in-memory account, snapshots it at a fixed
 * time, renders it to bytes and parses it back with readBackupDocument before checking anything.
 * Account holds one central with a two-load plug and a two-key keypad, one user scene and one
 * user-central link, all wired together by matching ids. The diff test edits a second, fresh
 * Account before its snapshot, so every difference comes from those edits alone. Because readBack
 * is the only way in, summaries and diffs see only what survives rendering and reading.
 */
#include "backup/BackupDiff.h"
#include "backup/BackupDocument.h"
#include "backup/BackupReader.h"
#include "backup/BackupSnapshot.h"
#include "backup/BackupSummary.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// One central with a plug of two loads and a keypad of two keys, one user scene, one link.
struct Account
{
    TBancoDados db;
    LoginSession login;
    // Created in the member initializer, before the constructor body runs, so the body can point
    // login.current_usuario at it.
    Tusuario *user = db.addUser();
    // plug and keypad stay null until the constructor fills them; addKey dereferences keypad, so
    // it may only be called on a constructed Account.
    TDispositivos *plug = nullptr;
    Tkeypad *keypad = nullptr;

    Account()
    {
        login.Nome_Usuario = u"ana"_s;
        login.Id_Usuario = 7;
        login.current_usuario = user;
        user->id = 7;
        user->client = 0;
        TCentral *casa = db.addCentral();
        casa->id = 12;
        casa->icones_id = 1;
        casa->mac = u"00-1A-2B-3C-4D-5E"_s;
        casa->nome = u"Casa"_s;
        casa->versao_firmware = u"V1.50"_s;
        plug = db.addDevice(casa);
        // Device id 40 is what each load's dispositivos_id refers to below.
        setDevice(*plug, 40, 3, u"Plug"_s, 1, 3);
        for (int canal : {1, 2}) {
            TCargas *load = db.addLoad(plug);
            // Gives loads 401 and 402 on channels 1 and 2; the diff test removes 402.
            load->id = 400 + canal;
            load->dispositivos_id = 40;
            load->icones_id = 3;
            load->mac = 3;
            load->canal = canal;
            load->tipo = 1;
        }
        keypad = db.addKeypad(casa);
        // Keypad id 41 must match the keypad_id that addKey writes into every key.
        setDevice(*keypad, 41, 4, u"Keypad"_s, 2, 4);
        keypad->entradas = 3;
        addKey(411, 1, 0);
        addKey(412, 2, 0);
        Tcenas *noite = db.addUserScene();
        noite->id = 61;
        noite->key = 1;
        // 5 is the id of the link made below, which ties the scene to central 12.
        noite->user_central_local_id = 5;
        noite->icones_id = 21;
        noite->nome = u"Noite"_s;
        noite->user_id = 7;
        Tusercentrallocal *link = db.addUserCentralLink();
        link->id = 5;
        link->user_id = 7;
        link->central_id = 12;
        link->local_id = 1;
    }

    static void setDevice(TDispositivos &d, int id, int icon, const QString &nome, int tipo,
                          int mac)
    {
        d.id = id;
        d.user_central_local_id = 5;
        d.icones_id = icon;
        d.nome = nome;
        d.tipo = tipo;
        d.versao = u"1"_s;
        d.mac = mac;
    }

    void addKey(int id, int key, int funcao)
    {
        Tkeypadkey *k = db.addKeypadKey(keypad);
        k->id = id;
        k->keypad_id = 41;
        k->key = key;
        k->funcao = funcao;
    }

    BackupSnapshot snapshot() const
    {
        // The fixed time and the '/' separator make saved_at "2024/05/17"; only the date part
        // reaches that member.
        return takeBackupSnapshot(db, login, QDateTime(QDate(2024, 5, 17), QTime(14, 3, 59)), u'/');
    }
};

Json readBack(const BackupSnapshot &s)
{
    return readBackupDocument(renderBackupDocument(s));
}

} // namespace

TEST(BackupViewer, SummaryCountsWhatTheFileHolds)
{
    const Json summary = summarizeBackup(readBack(Account().snapshot()));
    EXPECT_EQ(summary["user"], "ana");
    EXPECT_EQ(summary["saved_at"], "2024/05/17");
    ASSERT_EQ(summary["centrals"].size(), 1u);
    const Json &casa = summary["centrals"][0];
    EXPECT_EQ(casa["name"], "Casa");
    // The keypad sits in its own list, so devices counts only the plug even though two device
    // records were added to the central.
    EXPECT_EQ(casa["devices"], 1);
    EXPECT_EQ(casa["loads"], 2);
    EXPECT_EQ(casa["keypads"], 1);
    EXPECT_EQ(casa["keys"], 2);
    EXPECT_EQ(summary["scenes"][0]["name"], "Noite");
    EXPECT_EQ(summary["user_central_locals"], 1);
}

TEST(BackupViewer, DiffNamesAddedRemovedAndChangedRecordsByIdAndField)
{
    const BackupSnapshot before = Account().snapshot();
    Account changed;
    changed.plug->nome = u"Plug da sala"_s;
    // Index 1 is the second load, id 402, which is the one the diff must report as removed.
    changed.plug->lcargas.Delete(1);
    // Key 413 is new on keypad 41; ids come back as text, so the expected entry holds "413".
    changed.addKey(413, 3, 5);
    // The user's email was never set before, so the change reads from an empty string.
    changed.user->email = u"ana@new.example"_s;
    const BackupSnapshot after = changed.snapshot();

    const Json diff = diffBackups(readBack(before), readBack(after));
    EXPECT_EQ(diff["added"], Json::parse(R"([{"kind":"key","id":"413"}])"));
    EXPECT_EQ(diff["removed"], Json::parse(R"([{"kind":"load","id":"402"}])"));
    // The expected list is ordered with the user change before the device change, so the order the
    // diff emits is part of what is checked.
    EXPECT_EQ(
        diff["changed"],
        Json::parse(R"([{"kind":"user","id":"7","field":"email","from":"","to":"ana@new.example"},
                              {"kind":"device","id":"40","field":"name","from":"Plug","to":"Plug da sala"}])"));
    // Identical documents must give an empty array for changed, not a missing or null member.
    EXPECT_EQ(diffBackups(readBack(before), readBack(before))["changed"], Json::array());
}

TEST(BackupViewer, DamagedOrForeignFilesGiveAClearError)
{
    // Every damaged variant is made by byte replacement on this compact one-line rendering, so
    // each pattern depends on there being no spaces around colons.
    const QByteArray good = renderBackupDocument(Account().snapshot());
    QByteArray other = good;
    other.replace("Celora One Configuration Software", "Another Program");
    QByteArray numberId = good;
    // Turns the first load's text id into a number; the reader requires ids to be text.
    numberId.replace("\"id\":\"401\"", "\"id\":401");
    QByteArray noBoxes = good;
    noBoxes.replace("\"boxes\"", "\"crates\"");
    QByteArray objectLoads = good;
    // Wraps the loads list in an object; the next replacement adds the closing brace, relying on
    // loads being the last member of the only device, just before the keypads member.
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
            // Reaching this line means the damaged input was accepted without an exception.
            ADD_FAILURE() << "accepted";
        } catch (const BackupReadError &error) {
            // Only a substring of the message is matched, so wording around each reason may change
            // freely.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // The untouched rendering must still read, showing that each failure above comes from its own
    // damage.
    EXPECT_NO_THROW(readBackupDocument(good));
}
