/*
 * Tests the write side of backups: the file name, the exact layout and member order of the
 * document, text escaping, keeping login names inside the target folder, whole-file replacement
 * and file permissions. Account starts with just the user and login; addCentral and addScenes add
 * the rest, so each test picks the records it needs. Many records carry "not written" in members
 * the format leaves out, so one search of the bytes proves every omission at once. The tests parse
 * with ordered_json, which keeps members in document order, so members() reports the order the
 * writer used.
 */
#include "backup/BackupWriter.h"
#include "backup/BackupDocument.h"
#include "backup/BackupFileName.h"
#include "backup/BackupSnapshot.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The same instant feeds both the expected file names and the saved_at checks in every test.
const QDateTime kExampleTime(QDate(2024, 5, 17), QTime(14, 3, 59));

// User "ana" (id 7) with one central holding a plug with two loads and a monitoring
// channel, a keypad with three keys and a password, an IR blaster, a camera and a room;
// two user scenes with their own icons; one link.
struct Account
{
    TBancoDados db{{7, 1}};
    LoginSession login;

    Account()
    {
        Tusuario *ana = db.addUser();
        ana->id = 7;
        ana->nome = u"ana"_s;
        ana->email = u"ana@example.com"_s;
        ana->bairro = u"Centro"_s;
        ana->logradouro = u"Rua A"_s;
        ana->pais = u"BR"_s;
        ana->numero = u"12"_s;
        ana->client = 3;
        ana->def_lang = 1;
        login.Nome_Usuario = u"ana"_s;
        // Written into the "password" member as it stands, which the layout test checks byte for
        // byte.
        login.Senha_Usuario = u"0c9669ec677a29edba9daea8a68227df"_s;
        login.Id_Usuario = 7;
        login.current_usuario = ana;
    }

    TCentral *addCentral()
    {
        TCentral *c = db.addCentral();
        c->id = 12;
        c->icones_id = 1;
        c->mac = u"00-1A-2B-3C-4D-5E"_s;
        c->nome = u"Casa"_s;
        c->versao_firmware = u"V1.50"_s;
        c->ordem = 2;
        TDispositivos *plug = db.addDevice(c);
        plug->id = 40;
        plug->user_central_local_id = 5;
        plug->nome = u"Plug"_s;
        plug->versao = u"1"_s;
        plug->mac = 3;
        for (int canal : {1, 2}) {
            TCargas *load = db.addLoad(plug);
            load->id = 400 + canal;
            load->canal = canal;
            // A load's name is not part of the format, so this text must never appear in the
            // output.
            load->nome = u"not written"_s;
        }
        // Id 499 belongs to a monitoring channel; the layout test expects the plug's loads list to
        // hold only the two loads.
        db.addMonitoringChannel(plug)->id = 499;
        Tkeypad *keypad = db.addKeypad(c);
        keypad->id = 41;
        keypad->entradas = 3;
        for (int k : {1, 2, 3}) {
            Tkeypadkey *key = db.addKeypadKey(keypad);
            key->id = 410 + k;
            key->key = k;
            // Functions 10, 20 and 30 let the layout test check that keys come out in the order
            // they were added.
            key->funcao = 10 * k;
        }
        // The keypad password must be left out of the file; the layout test searches the bytes for
        // it.
        db.addKeypadPassword(keypad)->senha = u"1234"_s;
        db.addIrBlaster(c)->nome = u"not written"_s;
        db.addCamera(c);
        db.addRoom(c);
        return c;
    }

    void addScenes()
    {
        for (int i : {1, 2}) {
            Tcenas *scene = db.addUserScene();
            scene->id = 60 + i;
            scene->icones_id = 20 + i;
            scene->nome = u"Cena %1"_s.arg(i);
            scene->descricao = u"not written"_s;
            Tcenascargasblocos *step = db.addSceneStep(scene);
            step->id = 600 + i;
            step->valor_string = u"not written"_s;
        }
        Tusercentrallocal *link = db.addUserCentralLink();
        link->id = 5;
        link->user_id = 7;
        link->central_id = 12;
        link->local_id = 1;
    }

    // The separator sets only how the saved_at date is joined; the file name does not use it.
    BackupSnapshot snapshot(QChar separator = u'/') const
    {
        return takeBackupSnapshot(db, login, kExampleTime, separator);
    }
};

std::vector<std::string> members(const Json &object)
{
    std::vector<std::string> names;
    // Items of an ordered_json object come in document order, so the vector mirrors member order
    // in the file.
    for (const auto &[name, value] : object.items())
        names.push_back(name);
    return names;
}

// Every scalar anywhere in the document is a string.
bool allScalarsAreStrings(const Json &j)
{
    // Iterating an object yields its values, so this one loop covers both objects and arrays;
    // empty containers count as passing.
    if (j.is_object() || j.is_array()) {
        for (const auto &item : j) {
            if (!allScalarsAreStrings(item))
                return false;
        }
        return true;
    }
    // Numbers, booleans and null all fail here, so any value written without quotes is caught.
    return j.is_string();
}

Json parse(const QByteArray &content)
{
    return Json::parse(content.begin(), content.end());
}

} // namespace

TEST(BackupFile, ExampleNameAndDateWithTheSystemSeparator)
{
    // Login name, then the date and time joined with dashes and dots, then the extension, with
    // nothing between the name and the date.
    EXPECT_EQ(backupFileName(u"ana"_s, kExampleTime),
              u"ana2024-05-17-14.03.59.celoraonesettings"_s);
    Account account;
    for (const auto &[separator, savedAt] :
         {std::pair{u'/', "2024/05/17"}, std::pair{u'.', "2024.05.17"}}) {
        // saved_at follows the separator given to the snapshot: '/' gives "2024/05/17" and '.'
        // gives "2024.05.17".
        EXPECT_EQ(parse(renderBackupDocument(account.snapshot(separator)))["saved_at"], savedAt);
    }
}

TEST(BackupFile, MembersInOrderEveryScalarAStringAndWhatIsLeftOutLeftOut)
{
    Account account;
    account.addCentral();
    account.addScenes();
    const QByteArray content = renderBackupDocument(account.snapshot());
    // The document ends with the closing brace followed by CR LF.
    ASSERT_TRUE(content.endsWith("}\r\n"));
    // Together with the check above, the only newline is the final one, so the whole body sits on
    // one line.
    EXPECT_EQ(content.count('\n'), 1) << "one line";
    // No UTF-8 byte order mark may lead the file.
    EXPECT_FALSE(content.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(content.contains("not written"));
    EXPECT_FALSE(content.contains("1234")) << "keypad passwords";

    const Json doc = parse(content);
    EXPECT_TRUE(allScalarsAreStrings(doc));
    EXPECT_EQ(members(doc),
              (std::vector<std::string>{"saved_at", "generated_by", "id", "user", "password",
                                        "email", "neighborhood", "address", "country", "client",
                                        "language", "boxes", "scenarios", "user_central_locals"}));
    EXPECT_EQ(doc["generated_by"], "Celora One Configuration Software");
    // Numeric fields are written as quoted text, so user id 7 appears as "7".
    EXPECT_EQ(doc["id"], "7");
    EXPECT_EQ(doc["password"], "0c9669ec677a29edba9daea8a68227df");
    EXPECT_EQ(doc["client"], "3");
    EXPECT_EQ(doc["language"], "1");

    const Json &box = doc["boxes"][0];
    EXPECT_EQ(members(box),
              (std::vector<std::string>{"id", "icon_id", "mac", "name", "firmware_version", "order",
                                        "devices", "keypads"}));
    EXPECT_EQ(box["order"], "2");
    ASSERT_EQ(box["devices"].size(), 1u) << "the keypad's own list holds it";
    const Json &plug = box["devices"][0];
    EXPECT_EQ(members(plug), (std::vector<std::string>{"id", "ucl_id", "icon_id", "name", "type",
                                                       "version", "mac", "loads"}));
    ASSERT_EQ(plug["loads"].size(), 2u) << "monitoring channels are left out";
    EXPECT_EQ(members(plug["loads"][1]),
              (std::vector<std::string>{"id", "device_id", "room_id", "icon_id", "mac", "channel",
                                        "type", "set_actuation", "set_monitoring", "set_status",
                                        "offset", "type_mvx_device", "range", "dimming_speed"}));
    EXPECT_EQ(plug["loads"][1]["channel"], "2");
    // The test never sets dimming_speed, so "-1" is the value written for an unset load.
    EXPECT_EQ(plug["loads"][1]["dimming_speed"], "-1");

    const Json &keypad = box["keypads"][0];
    EXPECT_EQ(members(keypad),
              (std::vector<std::string>{"id", "ucl_id", "icon_id", "name", "mac", "type", "entries",
                                        "version", "keypad_keys"}));
    ASSERT_EQ(keypad["keypad_keys"].size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Key k holds key number k+1 and function 10*(k+1), so a reordered list fails here.
        EXPECT_EQ(keypad["keypad_keys"][k]["key"], std::to_string(k + 1));
        EXPECT_EQ(keypad["keypad_keys"][k]["function"], std::to_string(10 * (k + 1)));
    }
    EXPECT_EQ(
        members(keypad["keypad_keys"][0]),
        (std::vector<std::string>{"id", "keypad_id", "key", "type", "function", "subfunction"}));

    ASSERT_EQ(doc["scenarios"].size(), 2u);
    EXPECT_EQ(doc["scenarios"][0]["icon_id"], "21");
    EXPECT_EQ(doc["scenarios"][1]["icon_id"], "22");
    EXPECT_EQ(
        members(doc["scenarios"][0]),
        (std::vector<std::string>{"id", "key", "ucl_id", "icon_id", "name", "scheduled", "minute",
                                  "hour", "day", "week", "month", "user_id", "scenarios_loads"}));
    // Never set by the test, so "254" is the minute written for an unscheduled scene.
    EXPECT_EQ(doc["scenarios"][0]["minute"], "254");
    EXPECT_EQ(members(doc["scenarios"][0]["scenarios_loads"][0]),
              (std::vector<std::string>{"id", "scenario_id", "load_id", "block_id", "value",
                                        "subvalue", "order", "ucl_id"}));
    EXPECT_EQ(members(doc["user_central_locals"][0]),
              (std::vector<std::string>{"id", "user_id", "box_id", "local_id"}));
    // The link's central_id is written under the box_id member.
    EXPECT_EQ(doc["user_central_locals"][0]["box_id"], "12");
}

TEST(BackupFile, AnAccountWithoutCentralsKeepsItsScenes)
{
    Account account;
    account.addScenes();
    const Json doc = parse(renderBackupDocument(account.snapshot()));
    // With no centrals, boxes is still present as an empty array, and scenes are written anyway.
    EXPECT_TRUE(doc["boxes"].is_array() && doc["boxes"].empty());
    EXPECT_EQ(doc["scenarios"].size(), 2u);
}

TEST(BackupFile, TextsAreEscapedAndWrittenAsUtf8)
{
    // Covers quotes, backslashes, tab, newline and a control character, plus accented text,
    // Chinese and a character outside the Basic Multilingual Plane.
    const QString texts[] = {u"say \"hi\""_s, u"C:\\casa\\"_s, u"tab\there\nline\x01"_s,
                             u"Sala de estar ção 客厅 🏠"_s};
    Account account;
    TCentral *central = account.addCentral();
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        central->nome = text;
        account.login.Nome_Usuario = text;
        const QByteArray content = renderBackupDocument(account.snapshot());
        EXPECT_EQ(content.count('\n'), 1) << "a newline in a text is escaped";
        const Json doc = parse(content);
        // The parsed text must equal the original's UTF-8 form, proving both escaping and
        // encoding.
        EXPECT_EQ(doc["boxes"][0]["name"], text.toStdString());
        EXPECT_EQ(doc["user"], text.toStdString());
    }
}

TEST(BackupFile, LoginNamesNeverLeadOutOfTheFolder)
{
    const struct
    {
        QString login;
        QString prefix;
    } cases[] = {
        {u"../../etc/x"_s, u"______etc_x"_s},
        {u"a\\b"_s, u"a_b"_s},
        {u"..."_s, u"__."_s},
        {u"line\nfeed\x7f"_s, u"line_feed_"_s},
        {u"José.Silva"_s, u"José.Silva"_s},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u"backups"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        EXPECT_EQ(backupFileName(c.login, kExampleTime),
                  c.prefix + u"2024-05-17-14.03.59.celoraonesettings"_s);
        Account account;
        account.login.Nome_Usuario = c.login;
        const BackupResult result = writeBackupFile(account.snapshot(), folder);
        // The backups folder does not exist before the first case, so the writer has to create it.
        ASSERT_TRUE(result.written) << result.error.toStdString();
        // Whatever the login name, the file lands directly in the target folder.
        EXPECT_EQ(QFileInfo(result.path).absolutePath(), QDir(folder).absolutePath());
    }
    // Nothing was created beside backups, so no name escaped to the parent folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"backups"_s});
}

TEST(BackupFile, WritesThroughATemporaryFileAndReportsAFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u"made/backups"_s);
    Account account;
    account.addCentral();

    // The missing folder is made; an older file of the same name is replaced whole and
    // no temporary file stays behind.
    const QString target = folder + u"/ana2024-05-17-14.03.59.celoraonesettings"_s;
    // The old file is far larger than a backup, so writing over it in place would leave its tail
    // behind and the byte comparison below would fail.
    QDir().mkpath(folder);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    BackupResult result = writeBackupFile(account.snapshot(), folder);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(result.path, target);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), renderBackupDocument(account.snapshot()));
    // Only the target remains, so no temporary file is left in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList{u"ana2024-05-17-14.03.59.celoraonesettings"_s});

    // A folder that cannot be made: reported with a reason, nothing written.
    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file sits where a folder is needed, so the folder cannot be made and the write
    // must fail with a reason.
    result = writeBackupFile(account.snapshot(), dir.filePath(u"file/backups"_s));
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(BackupFile, OnlyItsUserMayReadTheFileAndTheFolderItMakes)
{
    // A permissive umask, as on many desktops: nothing the writer makes may follow it.
    const mode_t oldMask = ::umask(022);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Account account;
    account.addCentral();
    const auto modeOf = [](const QString &path) {
        struct stat st
        {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        // Masks to permission bits, including setuid, setgid and sticky, so file-type bits do not
        // enter the comparison.
        return st.st_mode & 07777;
    };

    // A folder the writer makes, and a file replacing one that everybody could read.
    const QString made = dir.filePath(u"data/backups"_s);
    const QString target = made + u"/ana2024-05-17-14.03.59.celoraonesettings"_s;
    BackupResult result = writeBackupFile(account.snapshot(), made);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(modeOf(made), 0700u);
    EXPECT_EQ(modeOf(result.path), 0600u);
    // Loosening the file to 0644 checks that a rewrite leaves a private file instead of keeping
    // the old mode.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    result = writeBackupFile(account.snapshot(), made);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(modeOf(target), 0600u);

    // A folder that was there keeps what its owner chose; the file is still private.
    const QString existing = dir.filePath(u"shared"_s);
    ASSERT_EQ(::mkdir(QFile::encodeName(existing).constData(), 0755), 0);
    result = writeBackupFile(account.snapshot(), existing);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    // A folder that already existed keeps the mode its owner set; only folders the writer makes
    // are 0700.
    EXPECT_EQ(modeOf(existing), 0755u);
    EXPECT_EQ(modeOf(result.path), 0600u);
    ::umask(oldMask);
}
