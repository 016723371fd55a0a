#include "backup/ThreadedLocalBackup.h"

#include "backup/TSalvarBackupLocal.h"

ThreadedLocalBackup::ThreadedLocalBackup(Clock clock, QString folder)
    : m_clock(std::move(clock)), m_folder(std::move(folder))
{}

ThreadedLocalBackup::~ThreadedLocalBackup()
{
    // The writers are children of this object; they must end before they are deleted.
    for (TSalvarBackupLocal *writer :
         findChildren<TSalvarBackupLocal *>(Qt::FindDirectChildrenOnly))
        writer->wait();
}

void ThreadedLocalBackup::start(const TBancoDados &db, const LoginSession &login, Done done)
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    auto *writer =
        new TSalvarBackupLocal(m_folder.isEmpty() ? programBackupsFolder() : m_folder, this);
    writer->setBancoDados(db, login, now, systemDateSeparator());
    // Queued onto this object's (the main) thread, dropped if this object is gone.
    connect(writer, &TSalvarBackupLocal::saved, this, [writer, done = std::move(done)] {
        if (done)
            done(writer->result());
    });
    writer->start();
}
