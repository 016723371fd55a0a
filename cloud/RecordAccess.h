#pragma once

#include "model/RecordSync.h"
#include "model/SyncService.h"

#include <atomic>
#include <functional>

class QObject;

// Where an upload sweep touches records. By default on the calling thread. Given an
// owner object, every touch of a record, a table or the window runs on the owner's
// thread (the main thread) and the calling thread makes only the service calls: this is
// how the background sweep stays apart from the main thread, which may go on reading
// and changing the same records between two touches without any lock. The owner must
// outlive the sweep and its thread must keep processing events while the sweep runs.
class RecordAccess
{
public:
    // Raised by run() when the sweep was asked to stop.
    struct Stopped
    {};

    RecordAccess() = default;
    RecordAccess(QObject *owner, const std::atomic<bool> *stop);

    // Runs f where records may be touched and waits for it; an exception f raises is
    // raised again here.
    void run(const std::function<void()> &f) const;

    // Uploads one record: directly with `sync`, or in three parts (bookkeeping before and
    // after on the owner's thread, the call on this one).
    template <class R>
    int upload(R *record, SyncService &service) const
    {
        if (!m_owner)
            return record->sync(&service);
        SyncRequest request;
        run([&] { request = beginSync(*record); });
        const int answer = service.call(request.operation, request.args);
        run([&] { finishSync(*record, request, answer); });
        return answer;
    }

private:
    QObject *m_owner = nullptr; // outlives every sweep that uses it
    const std::atomic<bool> *m_stop = nullptr;
};
