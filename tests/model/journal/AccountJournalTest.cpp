#include "model/journal/AccountJournal.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"
#include "tests/support/SanitizerBuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Another program with the account's journal open: a child process that opens it, says
// whether it could, waits for the test's word, then journals a change and closes it (its
// exit code 0 when the change was written), unless it is killed before.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &folder)
    {
        if (::pipe(m_toChild) != 0 || ::pipe(m_fromChild) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
            run(folder);
        char answer = 0;
        opened = m_pid > 0 && ::read(m_fromChild[0], &answer, 1) == 1 && answer == 'o';
    }
    ~OtherProgram()
    {
        if (m_pid > 0)
            kill();
        for (int fd : {m_toChild[0], m_toChild[1], m_fromChild[0], m_fromChild[1]})
            ::close(fd);
    }

    int journalAChangeAndEnd()
    {
        const char word = 'w';
        if (::write(m_toChild[1], &word, 1) != 1)
            return -1;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void kill()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    bool opened = false;

private:
    [[noreturn]] void run(const QString &folder)
    {
        Account account;
        AccountJournal journal(folder, {});
        journal.open(account.db, u"demo"_s, 1, kService);
        char c = journal.journal() ? 'o' : 'x';
        if (::write(m_fromChild[1], &c, 1) != 1 || ::read(m_toChild[0], &c, 1) != 1)
            ::_exit(2);
        account.device->modificado = true;
        const bool written = journal.capture();
        journal.close();
        ::_exit(written ? 0 : 1);
    }

    int m_toChild[2] = {-1, -1};
    int m_fromChild[2] = {-1, -1};
    pid_t m_pid = -1;
};

// The message table is empty in these tests: the text told is set here.
struct InUseText
{
    QString saved = MSG_DIARIO_EM_USO;
    InUseText() { MSG_DIARIO_EM_USO = u"in use by another program"_s; }
    ~InUseText() { MSG_DIARIO_EM_USO = saved; }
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

// A second opener of an account's journal, in another program or in the same one, is told
// it is in use, and neither writes the journal nor removes it when it closes, though the
// journal is empty then: what the first journals afterwards is in the file the next program
// opens.
TEST(AccountJournal, AJournalInUseIsNeitherWrittenNorRemovedByASecondOpener)
{
    const InUseText inUse;
    const std::function<std::function<int()>(const QString &)> holders[] = {
        [](const QString &folder) -> std::function<int()> {
            auto other = std::make_shared<OtherProgram>(folder);
            if (!other->opened)
                return {};
            return [other] { return other->journalAChangeAndEnd(); };
        },
        [](const QString &folder) -> std::function<int()> {
            auto account = std::make_shared<Account>();
            auto journal = std::make_shared<AccountJournal>(folder, nullptr);
            journal->open(account->db, u"demo"_s, 1, kService);
            if (!journal->journal())
                return {};
            return [account, journal] {
                account->device->modificado = true;
                const bool written = journal->capture();
                journal->close();
                return written ? 0 : 1;
            };
        },
    };
    for (const auto &hold : holders) {
        const bool forked = &hold == &holders[0];
        // ThreadSanitizer does not follow a process forked from a process with threads.
        if (forked && kThreadSanitizer)
            continue;
        SCOPED_TRACE(forked ? "another program" : "the same program");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"journal"_s);
        const std::function<int()> journalAChangeAndEnd = hold(folder);
        ASSERT_TRUE(journalAChangeAndEnd);

        Account second;
        QStringList failures;
        {
            AccountJournal journal(folder, [&](const QString &why) { failures << why; });
            journal.open(second.db, u"demo"_s, 1, kService);
            EXPECT_EQ(journal.journal(), nullptr);
            EXPECT_TRUE(journal.heldByAnotherProgram());
            EXPECT_FALSE(journal.capture());
        }
        EXPECT_EQ(failures, QStringList{MSG_DIARIO_EM_USO});
        EXPECT_TRUE(QFile::exists(journalFile(folder)));

        EXPECT_EQ(journalAChangeAndEnd(), 0);
        AccountJournal next(folder, {});
        next.open(second.db, u"demo"_s, 1, kService);
        ASSERT_NE(next.journal(), nullptr);
        EXPECT_FALSE(next.heldByAnotherProgram());
        EXPECT_EQ(next.journal()->pending().size(), 1);
    }
}

// A program killed with its journal open leaves its lock behind: the next program takes
// the journal over.
TEST(AccountJournal, AJournalOfAKilledProgramOpensAtTheNextStart)
{
    if (kThreadSanitizer)
        GTEST_SKIP() << "forks, which ThreadSanitizer does not follow in a process with threads";
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"journal"_s);
    OtherProgram killed(folder);
    ASSERT_TRUE(killed.opened);
    killed.kill();

    Account account;
    QStringList failures;
    AccountJournal journal(folder, [&](const QString &why) { failures << why; });
    journal.open(account.db, u"demo"_s, 1, kService);
    ASSERT_NE(journal.journal(), nullptr);
    account.device->modificado = true;
    EXPECT_TRUE(journal.capture());
    EXPECT_TRUE(failures.isEmpty());
}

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
