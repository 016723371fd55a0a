#pragma once

#include "model/journal/ChangeJournal.h"
#include "model/journal/JournalRecorder.h"

#include <QString>

#include <functional>
#include <memory>

class QLockFile;
class TBancoDados;

// The journal of pending changes of the account logged in: opened at each login for
// that account, following its records until the next login or the end of the run. A
// journal left empty is removed with its file, so only accounts with changes waiting
// keep one. When the journal cannot be opened or written, `failed` is told once per
// account with the reason, and the run goes on without it.
//
// A journal has one writer: it is locked (a lock file beside it) from its opening to its
// closing, and a program that finds it locked by another neither writes nor removes it.
// Its folder and files are for the user only, as they hold logins and camera passwords.
class AccountJournal
{
public:
    // `folder`: where the journals go (the user data folder's "journal/").
    AccountJournal(QString folder, std::function<void(const QString &reason)> failed);
    ~AccountJournal();
    AccountJournal(const AccountJournal &) = delete;
    AccountJournal &operator=(const AccountJournal &) = delete;

    // A login opened `user`'s account (user id `userId`) on the account service at
    // `serviceBase` into `account`: its journal opens and follows the account's changes,
    // uploads and downloads.
    void open(TBancoDados &account, const QString &user, int userId, const QString &serviceBase);
    // Writes what changed since the last capture (see JournalRecorder). False when no
    // journal is being written.
    bool capture();
    // Captures a last time and closes the journal (removing it when empty).
    void close();
    // The last open found the journal locked by another program (`failed` was told
    // MSG_DIARIO_EM_USO).
    bool heldByAnotherProgram() const { return m_heldElsewhere; }

    // What re-applying the journal's changes after downloads made of them since the
    // last call (see JournalRecorder::downloaded).
    QList<ReplayOutcome> takeReapplied();

    // The journal of the account logged in, or null.
    ChangeJournal *journal() { return m_journal.get(); }

private:
    QString m_folder;
    std::function<void(const QString &)> m_failed;
    std::unique_ptr<ChangeJournal> m_journal;
    std::unique_ptr<JournalRecorder> m_recorder;
    std::unique_ptr<QLockFile> m_lock; // held while m_journal is open
    bool m_heldElsewhere = false;
};
