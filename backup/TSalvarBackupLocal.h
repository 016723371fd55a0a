#pragma once

#include "backup/BackupSnapshot.h"
#include "backup/BackupWriter.h"

#include <QThread>

#include <mutex>
#include <optional>

class TBancoDados;
struct LoginSession;

// The thread that writes one local backup. setBancoDados copies what the file needs out
// of the database on the calling (main) thread; the thread then renders and writes the
// file from that copy alone, so the main thread may go on changing the records. Without
// a database set it writes nothing. It deletes itself once it has finished.
//
// Everything both threads touch (the copy, the outcome) sits behind one standard mutex,
// so the hand-over is visible to race checkers, which do not see Qt's event queue.
class TSalvarBackupLocal : public QThread
{
    Q_OBJECT
public:
    explicit TSalvarBackupLocal(QString folder, QObject *parent = nullptr);
    ~TSalvarBackupLocal() override;

    void setBancoDados(const TBancoDados &db, const LoginSession &login, const QDateTime &now,
                       QChar dateSeparator);

    // How the write ended; meaningful once `saved` was emitted.
    BackupResult result() const;

signals:
    // The write has ended, written or not. Emitted on the writer's thread.
    void saved();

protected:
    void run() override;

private:
    const QString m_folder;
    mutable std::mutex m_mutex;
    std::optional<BackupSnapshot> m_snapshot;
    BackupResult m_result;
};
