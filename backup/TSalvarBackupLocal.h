#pragma once

#include "backup/BackupSnapshot.h"
#include "backup/BackupWriter.h"

#include <functional>
#include <optional>
#include <thread>

class TBancoDados;
struct LoginSession;

// Writes one local backup on a thread of its own. setBancoDados copies what the file
// needs out of the database on the calling (main) thread; the thread then renders and
// writes the file from that copy alone, so the main thread may go on changing the
// records. Without a database set it writes nothing. The destructor waits for the write.
//
// A plain standard thread: starting and joining it are what race checkers see, so the
// hand-over of the copy and of the outcome needs nothing else.
class TSalvarBackupLocal
{
public:
    using Finished = std::function<void(BackupResult)>;

    explicit TSalvarBackupLocal(QString folder);
    ~TSalvarBackupLocal();
    TSalvarBackupLocal(const TSalvarBackupLocal &) = delete;
    TSalvarBackupLocal &operator=(const TSalvarBackupLocal &) = delete;

    void setBancoDados(const TBancoDados &db, const LoginSession &login, const QDateTime &now,
                       QChar dateSeparator);

    // Starts the write; finished runs on the writer's thread with the outcome once the
    // write has ended, written or not (not at all without a database set).
    void start(Finished finished);

    // Waits for the write to end. Not from within finished.
    void wait();

private:
    const QString m_folder;
    std::optional<BackupSnapshot> m_snapshot;
    std::thread m_thread;
};
