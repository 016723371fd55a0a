#include "backup/TSalvarBackupLocal.h"

TSalvarBackupLocal::TSalvarBackupLocal(QString folder) : m_folder(std::move(folder)) {}

TSalvarBackupLocal::~TSalvarBackupLocal()
{
    wait();
}

void TSalvarBackupLocal::setBancoDados(const TBancoDados &db, const LoginSession &login,
                                       const QDateTime &now, QChar dateSeparator)
{
    m_snapshot = takeBackupSnapshot(db, login, now, dateSeparator);
}

void TSalvarBackupLocal::start(Finished finished)
{
    // The thread owns the copy and the folder from here on; this object keeps only the
    // thread to join.
    m_thread = std::thread([snapshot = std::exchange(m_snapshot, std::nullopt), folder = m_folder,
                            finished = std::move(finished)]() mutable {
        if (!snapshot)
            return;
        BackupResult result = writeBackupFile(*snapshot, folder);
        snapshot.reset();
        if (finished)
            finished(std::move(result));
    });
}

void TSalvarBackupLocal::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
