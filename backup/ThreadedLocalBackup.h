#pragma once

#include "app/ThreadHandOff.h"
#include "backup/LocalBackup.h"

#include <list>
#include <memory>

class Clock;
class TSalvarBackupLocal;

// The program's local backup: each start takes the snapshot at once and writes the file
// with a TSalvarBackupLocal into the program's backups folder. Lives on the main thread;
// the outcome comes back to it through a hand-off, and the finished writer is joined
// there. The destructor waits for the writes still running, which are short.
class ThreadedLocalBackup : public LocalBackup
{
public:
    // clock gives the local time of the backup; folder the backups folder (the program's
    // when empty).
    explicit ThreadedLocalBackup(const Clock &clock, QString folder = {});
    ~ThreadedLocalBackup() override;

    void start(const TBancoDados &db, const LoginSession &login, Done done) override;

private:
    const Clock &m_clock;
    QString m_folder;
    ThreadHandOff m_toMain;
    std::list<std::unique_ptr<TSalvarBackupLocal>> m_writers;
};
