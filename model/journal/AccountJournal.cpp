#include "model/journal/AccountJournal.h"

#include "app/Messages.h"
#include "app/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

using namespace Qt::StringLiterals;

AccountJournal::AccountJournal(QString folder, std::function<void(const QString &)> failed)
    : m_folder(std::move(folder)), m_failed(std::move(failed))
{}

AccountJournal::~AccountJournal()
{
    close();
}

void AccountJournal::open(TBancoDados &account, const QString &user, int userId,
                          const QString &serviceBase)
{
    close();
    m_heldElsewhere = false;
    // It holds secrets; an earlier version made it open to others: narrowed when it is the
    // user's own.
    makeOwnerOnlyFolder(m_folder);
    QFile::setPermissions(m_folder, ownerOnlyFile | QFile::ExeOwner);
    const QString path = QDir(m_folder).filePath(ChangeJournal::fileName(user, serviceBase));
    auto lock = std::make_unique<QLockFile>(path + u".lock"_s);
    // Taken over only from a program that is gone, however old: a run lasts for hours.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        m_heldElsewhere = lock->error() == QLockFile::LockFailedError;
        if (m_failed)
            m_failed(m_heldElsewhere ? MSG_DIARIO_EM_USO
                                     : u"the lock file %1 cannot be made"_s.arg(lock->fileName()));
        return;
    }
    // Journals were once named without their service: such a file is this account's.
    const QString unnamed = QDir(m_folder).filePath(ChangeJournal::fileName(user, {}));
    if (!serviceBase.isEmpty() && !QFile::exists(path) && QFile::exists(unnamed)) {
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::rename(unnamed + suffix, path + suffix);
    }
    auto journal = std::make_unique<ChangeJournal>();
    QString error;
    if (!journal->open(path, &error)) {
        if (m_failed)
            m_failed(error);
        return;
    }
    m_lock = std::move(lock);
    m_journal = std::move(journal);
    m_recorder = std::make_unique<JournalRecorder>(*m_journal, account, userId, m_failed);
    m_recorder->install();
}

bool AccountJournal::capture()
{
    return m_recorder && m_recorder->capture();
}

QList<ReplayOutcome> AccountJournal::takeReapplied()
{
    return m_recorder ? m_recorder->takeReapplied() : QList<ReplayOutcome>{};
}

void AccountJournal::close()
{
    if (!m_journal)
        return;
    const bool empty =
        capture() && m_journal->pending().isEmpty() && m_journal->imports().isEmpty();
    const QString path = m_journal->path();
    m_recorder.reset();
    m_journal.reset();
    if (empty) {
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(path + suffix);
    }
    // Released once the files are gone, so that no other program opens them meanwhile.
    m_lock.reset();
}
