#include "backup/TSalvarBackupLocal.h"

TSalvarBackupLocal::TSalvarBackupLocal(QString folder, QObject *parent)
    : QThread(parent), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("TSalvarBackupLocal"));
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TSalvarBackupLocal::~TSalvarBackupLocal()
{
    // Orders this destruction after the writer's last use of the members.
    std::lock_guard lock(m_mutex);
}

void TSalvarBackupLocal::setBancoDados(const TBancoDados &db, const LoginSession &login,
                                       const QDateTime &now, QChar dateSeparator)
{
    BackupSnapshot snapshot = takeBackupSnapshot(db, login, now, dateSeparator);
    std::lock_guard lock(m_mutex);
    m_snapshot = std::move(snapshot);
}

BackupResult TSalvarBackupLocal::result() const
{
    std::lock_guard lock(m_mutex);
    return m_result;
}

void TSalvarBackupLocal::run()
{
    std::optional<BackupSnapshot> snapshot;
    QString folder;
    {
        std::lock_guard lock(m_mutex);
        snapshot.swap(m_snapshot);
        folder = QString(m_folder.constData(), m_folder.size());
    }
    if (!snapshot)
        return;
    BackupResult result = writeBackupFile(*snapshot, folder);
    snapshot.reset();
    {
        std::lock_guard lock(m_mutex);
        m_result = std::move(result);
    }
    emit saved();
}
