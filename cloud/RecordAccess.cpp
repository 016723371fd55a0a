#include "cloud/RecordAccess.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <exception>

RecordAccess::RecordAccess(QObject *owner, const std::atomic<bool> *stop)
    : m_owner(owner), m_stop(stop)
{}

void RecordAccess::run(const std::function<void()> &f) const
{
    if (m_stop && m_stop->load())
        throw Stopped{};
    if (!m_owner || QThread::currentThread() == m_owner->thread()) {
        f();
        return;
    }
    std::exception_ptr raised;
    const bool queued = QMetaObject::invokeMethod(
        m_owner,
        [&] {
            try {
                f();
            } catch (...) {
                raised = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (!queued)
        throw Stopped{};
    if (raised)
        std::rethrow_exception(raised);
}
