/*
 * Keeps a per-thread depth counter and queue. Each Handling raises the depth while it lives,
 * whenFree queues a resume, and the outermost Handling's destructor posts the queued resumes to
 * their contexts' event loops in the order they were queued.
 */
#include "lan/LanInputGate.h"

#include <QMetaObject>

#include <utility>
#include <vector>

namespace LanInputGate {

namespace {

struct Held
{
    QPointer<QObject> context;
    std::function<void()> resume;
};

thread_local int t_depth = 0;
thread_local std::vector<Held> t_held;

} // namespace

Handling::Handling()
{
    ++t_depth;
}

Handling::~Handling()
{
    if (--t_depth > 0 || t_held.empty())
        return;
    std::vector<Held> held = std::exchange(t_held, {});
    for (Held &h : held) {
        // A context deleted in the meantime drops its resume.
        if (h.context)
            QMetaObject::invokeMethod(h.context, std::move(h.resume), Qt::QueuedConnection);
    }
}

bool busy()
{
    return t_depth > 0;
}

void whenFree(QObject *context, std::function<void()> resume)
{
    t_held.push_back({context, std::move(resume)});
}

} // namespace LanInputGate
