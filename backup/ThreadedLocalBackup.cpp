#include "backup/ThreadedLocalBackup.h"

#include "app/Clock.h"
#include "backup/TSalvarBackupLocal.h"

ThreadedLocalBackup::ThreadedLocalBackup(const Clock &clock, QString folder)
    : m_clock(clock), m_folder(std::move(folder))
{}

// Joins every writer before the hand-off goes; outcomes still queued are dropped with it.
ThreadedLocalBackup::~ThreadedLocalBackup()
{
    m_writers.clear();
}

void ThreadedLocalBackup::start(const TBancoDados &db, const LoginSession &login, Done done)
{
    const QDateTime now = m_clock.now();
    auto &writer = m_writers.emplace_back(std::make_unique<TSalvarBackupLocal>(
        m_folder.isEmpty() ? programBackupsFolder() : m_folder));
    const auto slot = std::prev(m_writers.end());
    writer->setBancoDados(db, login, now, systemDateSeparator());
    writer->start([this, slot, done = std::move(done)](BackupResult result) {
        m_toMain.post([this, slot, done, result = std::move(result)] {
            m_writers.erase(slot); // joins the writer, whose last step was this post
            if (done)
                done(result);
        });
    });
}
