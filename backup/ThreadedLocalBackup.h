#pragma once

#include "backup/LocalBackup.h"

#include <QDateTime>
#include <QObject>

// The program's local backup: each start takes the snapshot at once and writes the file
// on a TSalvarBackupLocal thread into the program's backups folder. Lives on the main
// thread; its destructor waits for the writes still running, which are short.
class ThreadedLocalBackup : public QObject, public LocalBackup
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // clock gives the local time of the backup (the system clock when unset); folder the
    // backups folder (the program's when empty).
    explicit ThreadedLocalBackup(Clock clock = {}, QString folder = {});
    ~ThreadedLocalBackup() override;

    void start(const TBancoDados &db, const LoginSession &login, Done done) override;

private:
    Clock m_clock;
    QString m_folder;
};
