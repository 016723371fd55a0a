#include "model/journal/AccountJournal.h"

#include "model/EstruturaDeDados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"http://service/"_s;

QString journalFile(const QString &folder)
{
    return QDir(folder).filePath(ChangeJournal::fileName(u"demo"_s, kService));
}

// An account with one device, whose change the journal captures.
struct Account
{
    TBancoDados db;
    TDispositivos *device = db.addDevice(db.addCentral());
};

unsigned modeOf(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Files and folders made in a test get the usual modes (0644, 0755) unless made otherwise.
struct UsualUmask
{
    mode_t saved = ::umask(022);
    ~UsualUmask() { ::umask(saved); }
};

} // namespace

// The journal holds logins and camera passwords: its folder is its user's only and so are
// its file and SQLite's -wal and -shm files beside it, also when an earlier version left
// them open to others.
TEST(AccountJournal, FolderAndFilesAreForTheUserOnly)
{
    const UsualUmask usualUmask;
    for (const bool leftOpen : {false, true}) {
        SCOPED_TRACE(leftOpen ? "left open by an earlier version" : "new");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"journal"_s);
        const QString file = journalFile(folder);
        if (leftOpen) {
            ASSERT_TRUE(QDir().mkdir(folder));
            for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
                QFile made(file + suffix);
                ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            }
            ASSERT_EQ(modeOf(folder), 0755u);
            ASSERT_EQ(modeOf(file + u"-wal"_s), 0644u);
        }
        Account account;
        AccountJournal journal(folder, {});
        journal.open(account.db, u"demo"_s, 1, kService);
        ASSERT_NE(journal.journal(), nullptr);
        account.device->modificado = true;
        ASSERT_TRUE(journal.capture());

        EXPECT_EQ(modeOf(folder), 0700u);
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            EXPECT_EQ(modeOf(file + suffix), 0600u) << suffix.toStdString();
    }
}
