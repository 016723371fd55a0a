/*
 * Stores each requested wait under a mutex, so waits from worker threads and reads or clears from
 * the test do not race.
 */
#include "tests/support/VirtualPacer.h"

#include <numeric>

void VirtualPacer::wait(int ms)
{
    {
        QMutexLocker lock(&m_mutex);
        m_waits.append(ms);
    }
    // Called after the lock is released, so the hook may call waits() or total() without
    // deadlocking.
    if (onWait)
        onWait(ms);
}

QList<int> VirtualPacer::waits() const
{
    QMutexLocker lock(&m_mutex);
    return m_waits;
}

qint64 VirtualPacer::total() const
{
    QMutexLocker lock(&m_mutex);
    return std::accumulate(m_waits.cbegin(), m_waits.cend(), qint64{0});
}

void VirtualPacer::clear()
{
    QMutexLocker lock(&m_mutex);
    m_waits.clear();
}
