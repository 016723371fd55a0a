#include "app/UserDataFolder.h"
#include "app/RememberedLogin.h"
#include "tests/app/TempProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Points the user's data folder at a temporary folder for one test.
class TempDataHome
{
public:
    TempDataHome() : m_previous(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
    }
    ~TempDataHome() { qputenv("XDG_DATA_HOME", m_previous); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QByteArray m_previous;
    QTemporaryDir m_dir;
};

const QByteArray kShippedSistema = "[SIST]\nsoftware_type=0\nuse_saved_user=0\n";

} // namespace

// While the program folder is the user's own, the remembered login stays in its
// Sistema.ncs, as it always did.
TEST(UserDataFolder, AnOwnProgramFolderKeepsTheWritesBesideTheProgram)
{
    TempDataHome home;
    TempProgramFolder folder;
    folder.write(u"Sistema.ncs"_s, kShippedSistema);
    EXPECT_EQ(writableFolder(), programFolder());
    EXPECT_EQ(writableFile(u"backups\\a.json"_s), programFolder() + u"backups/a.json"_s);

    ASSERT_TRUE(saveRememberedLogin(true, u"demo"_s, u"digest"_s));
    EXPECT_TRUE(folder.read(u"Sistema.ncs"_s).contains("saved_user=demo"));
    EXPECT_TRUE(folder.read(u"Sistema.ncs"_s).contains("software_type=0"));
    EXPECT_FALSE(QFile::exists(home.path(u"kivo-config"_s)));
}

// An installed program folder (the package's marker) is never written, even by root: the
// remembered login goes to the user's own Sistema.ncs and is read back from there.
TEST(UserDataFolder, AnInstalledProgramFolderSendsTheWritesToTheUsersDataFolder)
{
    TempDataHome home;
    TempProgramFolder folder;
    folder.write(u"Sistema.ncs"_s, kShippedSistema);
    folder.write(QLatin1String(sharedProgramFolderMarker), {});
    const QString userFolder = home.path(u"kivo-config/"_s);
    EXPECT_EQ(writableFolder(), userFolder);
    EXPECT_EQ(writableFile(u"logs\\ir.log"_s), userFolder + u"logs/ir.log"_s);

    EXPECT_FALSE(readRememberedLogin().bSavedUser);
    ASSERT_TRUE(saveRememberedLogin(true, u"demo"_s, u"digest"_s));
    EXPECT_EQ(folder.read(u"Sistema.ncs"_s), kShippedSistema);
    const RememberedLogin login = readRememberedLogin();
    EXPECT_TRUE(login.bSavedUser);
    EXPECT_EQ(login.sUsuario, u"demo"_s);
    EXPECT_EQ(login.sSenha, u"digest"_s);
    EXPECT_TRUE(QFile::exists(userFolder + u"Sistema.ncs"_s));
}

// A program folder the user cannot write is shared too (root can write anywhere).
TEST(UserDataFolder, AReadOnlyProgramFolderIsShared)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDataHome home;
    TempProgramFolder folder;
    QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(writableFolder(), home.path(u"kivo-config/"_s));
    QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
