/*
 * Tests start-up settings read from Sistema.ncs and langSelect.ncs in a temporary program folder,
 * and the helpers built on them. These are the brand-picture table, the remembered login, and the
 * hover and press states of image buttons. readStartupSettings returns a value that keeps
 * everything it read, so later changes to the files do not reach it. Damaged lines are skipped and
 * a message for each goes to its ignored list.
 */
#include "app/BrandImages.h"
#include "app/IniTable.h"
#include "app/OrvinButtonState.h"
#include "app/RememberedLogin.h"
#include "app/SistemaSettings.h"

#include "tests/app/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(StartupSettings, NoSettingsFilesGiveTheDefaults)
{
    TempProgramFolder folder;
    const StartupSettings s = readStartupSettings();
    EXPECT_EQ(s.sistema, QString());
    EXPECT_EQ(s.limit_channel_mvx, 0);
    EXPECT_FALSE(s.use_pre_wizard_mvx);
    EXPECT_FALSE(s.using_china);
    EXPECT_EQ(s.lang, 0);
    EXPECT_FALSE(s.fullMode());
    EXPECT_FALSE(s.bHomologacao);
    EXPECT_FALSE(s.bSavedUser);
    EXPECT_TRUE(s.Nome_Usuario.isEmpty());
}

TEST(StartupSettings, ReadsEverySistKeyAndTheLanguage)
{
    TempProgramFolder folder;
    // using_china=5 counts as true because any nonzero number does. saved_user is trimmed to
    // "ana", and a saved_pass of one blank reads as empty.
    folder.write(u"Sistema.ncs"_s, "[SIST]\nsoftware_type=1\nlimit_channel_mvx=16\n"
                                   "use_pre_wizard_mvx=1\nusing_china=5\nsystem_type=1\n"
                                   "homologation=1\nuse_saved_user=1\n"
                                   "saved_user= ana \nsaved_pass= \n");
    folder.write(u"langSelect.ncs"_s, "[LANG]\nID=65535\n");
    const StartupSettings s = readStartupSettings();
    EXPECT_EQ(s.sistema, u"1"_s);
    EXPECT_EQ(s.limit_channel_mvx, 16);
    EXPECT_TRUE(s.use_pre_wizard_mvx);
    EXPECT_TRUE(s.using_china);
    EXPECT_EQ(s.lang, 65535);
    EXPECT_EQ(s.tipoVersao, 1);
    EXPECT_TRUE(s.fullMode());
    EXPECT_TRUE(s.bHomologacao);
    EXPECT_TRUE(s.bSavedUser);
    EXPECT_EQ(s.Nome_Usuario, u"ana"_s);
    EXPECT_EQ(s.Senha_Usuario, QString()); // a stored blank becomes an empty digest
}

// What start-up reads is kept in the value: the files may change or go afterwards.
TEST(StartupSettings, TheValueKeepsWhatWasReadWithItsDefaults)
{
    TempProgramFolder folder;
    folder.write(u"Sistema.ncs"_s, "[SIST]\nsoftware_type=0\ncloud_connections=3\n"
                                   "[SERVERS]\nbrazil=http://br.test/\nchina=\n"
                                   "[KIVO]\nkivo_img_splash=imagens\\splash.png\n");
    folder.write(u"langSelect.ncs"_s, "[LANG]\nID=1\n");
    const StartupSettings s = readStartupSettings();
    // The files are changed and one is removed after reading, so each check below shows the value
    // kept its own copy.
    folder.write(u"Sistema.ncs"_s, "[SIST]\nsoftware_type=1\n[SERVERS]\nbrazil=http://x/\n");
    QFile::remove(folder.path(u"langSelect.ncs"_s));

    const ServerBases defaults = defaultServerBases();
    const std::pair<QString, QString> values[] = {
        {s.sistema, u"0"_s},
        {QString::number(s.cloud_connections), u"3"_s},
        {QString::number(s.lang), u"1"_s},
        {QString::number(s.limit_channel_mvx), u"0"_s},
        {s.servers.brazil, u"http://br.test/"_s},
        {s.servers.china, defaults.china}, // empty: the default stays
        {s.servers.singapore, defaults.singapore},
        {s.servers.postalCode, defaults.postalCode},
        {s.servers.webSite, defaults.webSite},
        {s.brandPictures.readString(u"kivo"_s, u"KIVO_IMG_SPLASH"_s, {}), u"imagens\\splash.png"_s},
        {s.brandPictures.readString(u"CELORA"_s, u"celo_img_splash"_s, u"none"_s), u"none"_s},
    };
    for (const auto &[value, expected] : values)
        EXPECT_EQ(value, expected);
    // A default-constructed value already holds 8 connections and the default servers.
    EXPECT_EQ(StartupSettings().cloud_connections, 8);
    EXPECT_EQ(StartupSettings().servers.brazil, defaults.brazil);
}

// Damaged settings files: start-up gets the defaults for what it cannot use and a text
// for each thing it skipped.
TEST(StartupSettings, DamagedFilesGiveDefaultsAndSayWhatWasIgnored)
{
    // The value is 10 × 1024 × 1024 = 10485760 digits. With "software_type=" the line has 10485774
    // characters, the count the message reports.
    const QByteArray hugeLine =
        "[SIST]\nsoftware_type=" + QByteArray(10 * 1024 * 1024, '1') + "\nsystem_type=1\n";
    const struct
    {
        const char *name;
        QByteArray sistema;
        int systemType;
        QStringList ignored;
    } cases[] = {
        {"empty", "", 0, {}},
        {"cut off inside a key",
         "[SIST]\nsystem_type=1\nlimit_chan",
         1,
         {u"Sistema.ncs: line 3 \"limit_chan\" ignored"_s}},
        {"cut off inside a value",
         "[SIST]\nsystem_type=1\nlimit_channel_mvx=1x",
         1,
         {u"Sistema.ncs: limit_channel_mvx \"1x\" is not a number; ignored"_s}},
        {"Latin-1", "[SIST]\nsaved_user=Jos\xE9\nsystem_type=1\n", 1, {}},
        {"binary",
         QByteArray("\x00\xFF\x01[SIST\x00=\n\x7F", 12),
         0,
         {u"Sistema.ncs: line 2 \"\u007F\" ignored"_s}},
        {"a 10 MB line", hugeLine, 1, {u"Sistema.ncs: line 2 of 10485774 characters ignored"_s}},
    };
    // Each case gets a fresh folder. The language file stops right after "ID=", so lang must stay
    // 0 every time.
    for (const auto &c : cases) {
        TempProgramFolder folder;
        folder.write(u"Sistema.ncs"_s, c.sistema);
        folder.write(u"langSelect.ncs"_s, "[LANG]\nID=");
        const StartupSettings s = readStartupSettings();
        EXPECT_EQ(s.tipoVersao, c.systemType) << c.name;
        // No damaged case may leave a huge or binary value in sistema; the 10 MB line is dropped
        // whole.
        EXPECT_TRUE(s.sistema.size() < 100) << c.name;
        EXPECT_EQ(s.lang, 0) << c.name;
        // A line without '=' is reported by line number and text, a bad number by key and value,
        // and a very long line by its length. The Latin-1 case reads without any message.
        EXPECT_EQ(s.ignored, c.ignored) << c.name << ": " << s.ignored.join(u'|').toStdString();
    }
}

TEST(StartupSettings, OnlySystemTypeOneIsFullMode)
{
    TempProgramFolder folder;
    const std::pair<const char *, bool> cases[] = {
        {"1", true}, {"2", false}, {"0", false}, {"-1", false}, {"x", false}};
    for (const auto &[value, full] : cases) {
        // The file is rewritten each round in the same folder. Negative and non-numeric values are
        // not full mode either.
        folder.write(u"Sistema.ncs"_s, QByteArray("[SIST]\nsystem_type=") + value + "\n");
        EXPECT_EQ(readStartupSettings().fullMode(), full) << value;
    }
    // IntToBool is true only for 1, whereas readBool counts any nonzero number as true.
    EXPECT_TRUE(IntToBool(1));
    EXPECT_FALSE(IntToBool(2));
}

TEST(IniTable, MissingKeyKeepsTheFallback)
{
    TempProgramFolder folder;
    folder.write(u"Sistema.ncs"_s, "[SIST]\nsystem_type=abc\nsoftware_type=0\n");
    // A default-constructed table has no file and answers every lookup with the fallback.
    EXPECT_EQ(IniTable().readInteger(u"SIST"_s, u"nothing"_s, 9), 9); // no file
    const IniTable file = IniTable::readFile(folder.path(u"Sistema.ncs"_s));
    // A value that is not a number keeps the fallback instead of reading as 0.
    EXPECT_EQ(file.readInteger(u"SIST"_s, u"system_type"_s, 9), 9); // not numeric
    EXPECT_EQ(file.readString(u"SIST"_s, u"absent"_s, u"kept"_s), u"kept"_s);
    EXPECT_TRUE(file.readBool(u"SIST"_s, u"absent"_s, true));
    EXPECT_EQ(file.readString(u"sist"_s, u"SOFTWARE_TYPE"_s, u"kept"_s), u"0"_s);
}

TEST(BrandImages, AMissingKeyRepeatsThePreviousPicture)
{
    TempProgramFolder folder;
    folder.write(u"Sistema.ncs"_s, "[KIVO]\nkivo_img_top_sistema=imagens\\kivo\\top.png\n");
    // The stored path is relative and uses backslashes; it comes back with forward slashes, inside
    // the program folder.
    BrandImages images(readStartupSettings().brandPictures);
    EXPECT_EQ(images.brandImage(u"KIVO"_s, u"kivo_img_top_sistema"_s),
              folder.path(u"imagens/kivo/top.png"_s));
    // With no kivo_img_botao_login key, the previous answer is repeated instead of an empty path.
    EXPECT_EQ(images.brandImage(u"KIVO"_s, u"kivo_img_botao_login"_s),
              folder.path(u"imagens/kivo/top.png"_s));

    struct Case
    {
        const char *type, *section, *prefix;
    };
    // Type 0 maps to KIVO and type 1 to CELORA; type 2 gives empty names.
    const Case brands[] = {{"0", "KIVO", "kivo"}, {"1", "CELORA", "celo"}, {"2", "", ""}};
    for (const Case &c : brands) {
        const BrandSection brand = brandSectionFor(QString::fromUtf8(c.type));
        EXPECT_EQ(brand.section, QString::fromUtf8(c.section)) << c.type;
        EXPECT_EQ(brand.prefix, QString::fromUtf8(c.prefix)) << c.type;
    }
}

TEST(RememberedLogin, RoundTripAndForgetting)
{
    TempProgramFolder folder;
    folder.write(u"Sistema.ncs"_s, "[SIST]\nsoftware_type=0\nuse_saved_user=0\n");
    // The file starts out readable by group and others, so the later check shows that saving
    // narrows it.
    QFile::setPermissions(folder.path(u"Sistema.ncs"_s), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(saveRememberedLogin(true, u"ana"_s, u"0cc175b9c0f1b6a831c399e269772661"_s));
    // The digest logs in as the password does: the file is readable by its user only.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No group or other permission bit may remain after the save.
    EXPECT_FALSE(QFile::permissions(folder.path(u"Sistema.ncs"_s)) & others);
    RememberedLogin login = readRememberedLogin();
    EXPECT_TRUE(login.bSavedUser);
    EXPECT_EQ(login.sUsuario, u"ana"_s);
    EXPECT_EQ(login.sSenha, u"0cc175b9c0f1b6a831c399e269772661"_s);

    ASSERT_TRUE(saveRememberedLogin(false, u"ana"_s, u"digest"_s));
    // Forgetting sets use_saved_user back to 0 in its place. It writes one blank for both user and
    // password after the last key, and reading trims them to empty.
    EXPECT_EQ(folder.read(u"Sistema.ncs"_s),
              "[SIST]\nsoftware_type=0\nuse_saved_user=0\nsaved_user= \nsaved_pass= \n");
    login = readRememberedLogin();
    EXPECT_FALSE(login.bSavedUser);
    EXPECT_TRUE(login.sUsuario.isEmpty());
}

TEST(OrvinButtons, TagRulesAndKeySuffixes)
{
    using E = OrvinMouseEvent;
    struct Case
    {
        E event;
        int tag;
        std::optional<int> next;
    };
    // Enter sets tag 2 and Move sets 1; each gives no change when the tag already has that value.
    // Leave and Up reset the tag to 0, and Down returns the current tag.
    const Case cases[] = {
        {E::Enter, 0, 2}, {E::Enter, 1, 2}, {E::Enter, 2, std::nullopt},
        {E::Move, 0, 1},  {E::Move, 2, 1},  {E::Move, 1, std::nullopt},
        {E::Leave, 2, 0}, {E::Leave, 0, 0}, {E::Up, 1, 0},
        {E::Down, 2, 2},  {E::Down, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(orvinNextTag(c.event, c.tag), c.next) << int(c.event) << "/" << c.tag;

    TempProgramFolder folder;
    // Type "1" reads the celo keys in [CELORA]; the _clicked and _hover suffixes pick the pressed
    // and hovered pictures.
    folder.write(u"Sistema.ncs"_s, "[CELORA]\ncelo_img_button_vazio=b.png\n"
                                   "celo_img_button_vazio_hover=h.png\n"
                                   "celo_img_button_vazio_clicked=c.png\n");
    const std::pair<E, const char *> files[] = {{E::Down, "c.png"},
                                                {E::Enter, "h.png"},
                                                {E::Move, "h.png"},
                                                {E::Leave, "b.png"},
                                                {E::Up, "b.png"}};
    BrandImages images(readStartupSettings().brandPictures);
    // Down shows the pressed picture, Enter and Move the hovered one, and Leave and Up the plain
    // one.
    for (const auto &[event, file] : files)
        EXPECT_EQ(orvinButtonImage(images, u"1"_s, event), folder.path(QString::fromUtf8(file)));
}

} // namespace
