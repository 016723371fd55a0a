#pragma once

#include "app/ThreadHandOff.h"
#include "cloud/RecordLookup.h"
#include "model/RecordSync.h"
#include "model/SyncService.h"

#include <atomic>
#include <functional>
#include <optional>

// Runs the record touches handed over by a sweep's thread on the main thread.
using RecordPump = ThreadHandOff;

// Where an upload sweep touches records. By default on the calling thread. Given a pump,
// every touch of a record, a table or the window runs on the pump's thread (the main
// thread) and the calling thread makes only the service calls: this is how the
// background sweep stays apart from the main thread, which may go on reading and
// changing the same records between two touches without any lock. The pump's thread
// must keep processing events while the sweep runs.
class RecordAccess
{
public:
    // Raised by run() when the sweep was asked to stop.
    struct Stopped
    {};

    RecordAccess() = default;
    RecordAccess(RecordPump *pump, const std::atomic<bool> *stop) : m_pump(pump), m_stop(stop) {}

    // Runs f where records may be touched and waits for it.
    void run(const std::function<void()> &f) const
    {
        if (m_stop && m_stop->load())
            throw Stopped{};
        touch(f);
    }

    // Uploads one plain record (not a central or a user) in three parts: where records
    // are touched, `before` and the building of the request; on this thread, the service
    // call; where records are touched again, the bookkeeping for the answer, then
    // `after`. Nothing is uploaded, and nothing answered, when `before` answers false.
    // The bookkeeping runs even when a stop was asked during the call, so that an answer
    // the service gave is never dropped. An exception of the call passes through and
    // leaves the record as it was.
    //
    // A new record whose insert went out before without an answer may have been made by
    // the service: it is looked for among its parent's rows first, and when found it takes
    // that row's id and is sent as an update instead of being inserted a second time.
    template <class R>
    std::optional<int> upload(R *record, SyncService &service,
                              const std::function<bool()> &before = {},
                              const std::function<void(const SyncRequest &, int)> &after = {}) const
    {
        std::optional<SyncRequest> request;
        std::optional<RowIdentity> unanswered;
        run([&] {
            if (!before || before())
                request = beginUpload(*record, unanswered);
        });
        if (unanswered) {
            const int found = findRow(service, *unanswered);
            run([&] { request = beginFound(*record, found); });
        }
        if (!request)
            return std::nullopt;
        const int answer = service.call(request->operation, request->args);
        touch([&] {
            finishSync(*record, *request, answer);
            if (after)
                after(*request, answer);
        });
        return answer;
    }

    // Where records are touched: the request of a record about to be uploaded; or, for a
    // new record whose insert went out before without an answer, no request yet and in
    // `unanswered` what identifies the row the service may have made, to be looked for
    // (findRow, on the sweep's thread) before beginFound builds the request.
    template <class R>
    static std::optional<SyncRequest> beginUpload(R &record, std::optional<RowIdentity> &unanswered)
    {
        unanswered = unansweredInsert(record);
        if (unanswered)
            return std::nullopt;
        return beginSync(record);
    }
    // The record takes the id of the row found (none: 0), and is sent as an update of it
    // instead of being inserted a second time.
    template <class R>
    static SyncRequest beginFound(R &record, int found)
    {
        if (found > 0 && record.id == 0)
            record.id = found;
        return beginSync(record);
    }

    // Runs f where records may be touched, also after a stop was asked: for booking an
    // answer the service gave.
    void book(const std::function<void()> &f) const { touch(f); }

private:
    void touch(const std::function<void()> &f) const
    {
        if (m_pump)
            m_pump->run(f);
        else
            f();
    }

    RecordPump *m_pump = nullptr; // outlives every sweep that uses it
    const std::atomic<bool> *m_stop = nullptr;
};
