#pragma once

#include "cloud/RecordAccess.h"
#include "cloud/ServerRegion.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class SyncService;
class TCentral;
class UserInteraction;
struct SweepFailure;

// What the upload sweeps need of the main window besides message boxes and the wait
// pop-up (UserInteraction).
class SyncWindow
{
public:
    virtual ~SyncWindow() = default;
    // Shows lblSincronizando and starts tmrSincronizando, or stops and hides them.
    virtual void setSyncProgressVisible(bool visible) = 0;
};

// The main window's upload sweeps of the current central and their triggers.
//
// SyncAll runs on the main thread behind the wait pop-up. SyncAllInternal runs on the
// background thread TTempSync while the window stays usable; the rule that keeps it
// apart from the main thread: the background thread only makes the service calls, and
// every read or change of a record or table, every trace line and every touch of the
// window is handed to the main thread (this object's thread) and waited for (see
// RecordAccess, RecordPump). So the main thread may go on changing the same records between two
// uploads; a row that a page takes out of its table meanwhile is skipped with its
// children. One background sweep runs at a time, and SyncAll refuses to start while one
// runs, so no record is uploaded twice at once. A sweep succeeds only when every upload
// went through: refused uploads (answer 0) leave their records pending and end the sweep
// with the sync error, as an exception does. bCanClose is false while a background sweep
// runs.
//
// Lives on the main thread, which must keep processing events while a background sweep
// runs. Destroying it stops a running background sweep after its current call.
class UploadSync : public QObject
{
    Q_OBJECT
public:
    // The main window's state the sweeps read and set.
    struct Context
    {
        UserInteraction &ui;
        SyncWindow &window;
        std::atomic<bool> &bCanClose;
        std::atomic<bool> &bSyncVoltar;
        std::function<TCentral *()> current_central;
        // Holds the records of the current central's account for as long as a background
        // sweep runs (Session::holdDatabase).
        std::function<std::shared_ptr<void>()> holdRecords;
        // The account service of HTTPRIO1 with the current login (SoapSyncService).
        std::function<std::unique_ptr<SyncService>()> service;
        TraceFunction trace;
    };

    // What goCentrais should do after asking about pending changes.
    enum class LeaveCentral {
        Stay,             // Cancel
        LeaveAfterUpload, // Yes: the sweep is queued and the wait pop-up shows
        Leave             // No, or nothing pending
    };

    static constexpr int tmrSincronizandoInterval = 800;

    explicit UploadSync(Context context, QObject *parent = nullptr);
    ~UploadSync() override;

    // The sweep of the current central on this thread. At the end it closes the wait
    // pop-up when bSyncVoltar is set, otherwise emits forwardSweepSucceeded. False when
    // it failed or was refused.
    bool SyncAll();
    // TSyncronize: SyncAll once the main thread is back in its event loop.
    void TSyncronize();
    // The sweep of the current central as the background thread runs it.
    bool SyncAllInternal(SyncService &HTTPRIO);

    // The SYNC buttons of the item pages: starts a background sweep on TTempSync. False
    // when one is already running.
    bool btnDispositivosSyncClick();
    // Moving on from the cameras page: a forward SyncAll when no background sweep runs,
    // else the "synchronisation running" error.
    bool NextPageButtonClick();
    // Going back to the centrals page: asks about pending changes of the current central
    // and, on Yes, shows the timed wait pop-up (3 s per pending record) and queues a
    // SyncAll that comes back and closes the pop-up when it ends. The caller changes the page.
    LeaveCentral goCentrais();

    bool backgroundSyncRunning() const;
    // Uploads of one level a sweep may have under way at once (1: one after the other).
    void setConnections(int connections) { m_connections = connections; }
    // The next text of lblSincronizando: MSG_SINCRONIZANDO with no, one or two dots.
    QString tmrSincronizandoTimer();

signals:
    // A forward sweep (moving on from the cameras page) has succeeded; the wait pop-up
    // stays up for the page that follows to close.
    void forwardSweepSucceeded();
    // Emitted on this object's thread when a background sweep has ended.
    void backgroundSyncFinished(bool succeeded);

private:
    static QString errorText(const SweepFailure &failure);

    Context m_context;
    int iSincronizando = 0;
    std::atomic<bool> m_stop{false};
    RecordPump m_pump; // lives on this object's thread
    // The background thread. A plain thread, joined before it is replaced or this object
    // goes, so that its end is ordered before whatever follows.
    std::thread m_TTempSync;
    std::atomic<bool> m_running{false};
    std::shared_ptr<void> m_heldRecords; // while the background sweep runs; main thread
    std::atomic<int> m_connections{1};
};
