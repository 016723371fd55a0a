/*
 * Runs upload sweeps of the current central in two ways: on the main thread through SyncAll, which
 * NextPageButtonClick and goCentrais queue with TSyncronize, or on the TTempSync thread through
 * SyncAllInternal, which btnDispositivosSyncClick starts. Both ways build a CentralSweep from a
 * service, a RecordAccess and m_connections, and turn its SweepFailure into a message with
 * errorText. The background path does every flag and window change inside onMain.run calls bound
 * to m_pump and m_stop. m_running is true from just before the thread starts until its lambda
 * returns, and bCanClose is false for the same span. The destructor raises m_stop, delivers
 * m_pump's queued calls until the thread ends, and then joins it.
 */
#include "cloud/UploadSync.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/CentralSweep.h"
#include "cloud/SyncCounters.h"
#include "model/SyncService.h"

#include <QCoreApplication>

#include <pthread.h>

using namespace Qt::StringLiterals;

namespace {

// The wait pop-up of SyncAll stays up until the sweep closes it or moves on.
constexpr int SyncAllWaitMs = 1000000;
// The pop-up time grows with the pending count: with 5 pending records, goCentrais shows it for 5
// × 3000 = 15000 ms.
constexpr int GoCentraisWaitMsPerRecord = 3000;

} // namespace

UploadSync::UploadSync(Context context, QObject *parent)
    : QObject(parent), m_context(std::move(context))
{}

UploadSync::~UploadSync()
{
    // No thread was started, or btnDispositivosSyncClick already joined it, so there is nothing to
    // stop.
    if (!m_TTempSync.joinable())
        return;
    // This is the same flag the background thread's RecordAccess was built with, so it is raised
    // before the wait below begins.
    m_stop = true;
    // The background thread may be waiting for this thread to run a record touch.
    while (m_running) {
        // The destructor holds the event loop, so m_pump's metacalls are delivered here by hand.
        // Without this, a thread blocked on a main-thread touch would never reach m_running =
        // false, and this loop would never end.
        QCoreApplication::sendPostedEvents(&m_pump, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_TTempSync.join();
}

// Key-upload failures add the server's message after the general sync error, separated by two
// carriage returns. Every other failure shows only the general error.
QString UploadSync::errorText(const SweepFailure &failure)
{
    if (failure.keyUpload)
        return SISTEMA_MENSAGEM_ERRO_SYNC + u"\r\r"_s + failure.message;
    return SISTEMA_MENSAGEM_ERRO_SYNC;
}

bool UploadSync::SyncAll()
{
    UserInteraction &ui = m_context.ui;
    // Refused while TTempSync runs, so no record is uploaded by two sweeps at once.
    if (backgroundSyncRunning()) {
        ui.showMessage(MSG_SINCRONIZACAO_EXECUTANDO, MessageIcon::Error);
        return false;
    }
    TCentral *C = m_context.current_central();
    const std::unique_ptr<SyncService> service = m_context.service();
    ui.showWaitTimed(MSG_SINCRONIZANDO, SyncAllWaitMs);
    std::optional<SweepFailure> failure;
    // With no current central, failure stays empty and the call counts as a success.
    if (C) {
        // Built without a pump or stop flag, unlike the background sweep's onMain, because this
        // sweep already runs on the main thread.
        const RecordAccess here;
        CentralSweep sweep(*service, here, m_context.trace, CentralSweep::Texts::SyncAll);
        sweep.setConnections(m_connections);
        failure = sweep.run(C);
    }
    if (failure) {
        ui.showMessage(errorText(*failure), MessageIcon::Error);
        ui.closeWait();
        return false;
    }
    // goCentrais sets bSyncVoltar and NextPageButtonClick clears it. Only the forward case leaves
    // the pop-up for the next page.
    if (m_context.bSyncVoltar)
        ui.closeWait();
    else
        emit forwardSweepSucceeded();
    return true;
}

void UploadSync::TSyncronize()
{
    // Queued on this object, so SyncAll starts only after the caller has returned to the event
    // loop. For example, goCentrais returns LeaveAfterUpload and its caller changes the page
    // first.
    QMetaObject::invokeMethod(
        this, [this] { SyncAll(); }, Qt::QueuedConnection);
}

bool UploadSync::SyncAllInternal(SyncService &HTTPRIO)
{
    const RecordAccess onMain(&m_pump, &m_stop);
    bool succeeded = false;
    try {
        TCentral *C = nullptr;
        onMain.run([&] {
            m_context.bCanClose = false;
            // Resets the dot counter, so tmrSincronizandoTimer starts from the text with no dots.
            iSincronizando = 0;
            m_context.window.setSyncProgressVisible(true);
            C = m_context.current_central();
        });
        std::optional<SweepFailure> failure;
        if (C) {
            CentralSweep sweep(HTTPRIO, onMain, m_context.trace,
                               CentralSweep::Texts::SyncAllInternal);
            sweep.setConnections(m_connections);
            failure = sweep.run(C);
        }
        // Set before the closing run, because that lambda emits this value.
        succeeded = !failure;
        onMain.run([&] {
            // Nothing runs any more, whatever the outcome: closing goes through the pending
            // changes' path, and AVANÇAR tries the upload again and says what failed.
            m_context.bCanClose = true;
            m_context.window.setSyncProgressVisible(false);
            if (failure)
                m_context.ui.showMessage(errorText(*failure), MessageIcon::Error);
            else
                m_context.ui.showMessage(MSG_SALVO_COM_SUCESSO, MessageIcon::Information);
            // Releases the hold that btnDispositivosSyncClick took. It is done inside run because
            // m_heldRecords belongs to the main thread.
            m_heldRecords.reset();
            emit backgroundSyncFinished(succeeded);
        });
    } catch (const RecordAccess::Stopped &) {
        // A stop skips the closing block, so bCanClose stays false and no signal is emitted.
        succeeded = false;
    }
    return succeeded;
}

bool UploadSync::btnDispositivosSyncClick()
{
    if (backgroundSyncRunning())
        return false;
    // A finished thread must be joined before it is replaced, because assigning to a joinable
    // std::thread calls std::terminate.
    if (m_TTempSync.joinable())
        m_TTempSync.join();
    // Closed at once, so that nothing can start a forward sweep before the thread runs.
    m_context.bCanClose = false;
    // Set before the thread exists, so backgroundSyncRunning and the destructor see the sweep at
    // once.
    m_running = true;
    m_heldRecords = m_context.holdRecords();
    // Turned into a shared_ptr so that the lambda's copy keeps the service alive for as long as
    // the thread runs.
    std::shared_ptr<SyncService> service = m_context.service();
    m_TTempSync = std::thread([this, service] {
        pthread_setname_np(pthread_self(), "TTempSync");
        SyncAllInternal(*service);
        m_running = false;
    });
    return true;
}

bool UploadSync::NextPageButtonClick()
{
    // bCanClose is false while a background sweep runs, so a forward sweep is refused then.
    if (!m_context.bCanClose) {
        m_context.ui.showMessage(MSG_SINCRONIZACAO_EXECUTANDO, MessageIcon::Error);
        return false;
    }
    // Clearing bSyncVoltar makes SyncAll emit forwardSweepSucceeded instead of closing the pop-up.
    m_context.bSyncVoltar = false;
    TSyncronize();
    return true;
}

UploadSync::LeaveCentral UploadSync::goCentrais()
{
    const int n = GetQuantModified(m_context.current_central());
    if (n <= 0)
        return LeaveCentral::Leave;
    const MessageAnswer answer =
        m_context.ui.showMessage(MSG_MODIFICACOES_PENDENTES_SALVAMENTO, MessageIcon::Question,
                                 MessageButtons::YesNoCancel, MSG_ATENCAO);
    if (answer == MessageAnswer::Cancel)
        return LeaveCentral::Stay;
    // Any answer other than Yes or Cancel, such as No, leaves without uploading.
    if (answer != MessageAnswer::Yes)
        return LeaveCentral::Leave;
    m_context.ui.showWaitTimed(MSG_SINCRONIZANDO, n * GoCentraisWaitMsPerRecord);
    m_context.bSyncVoltar = true;
    TSyncronize();
    return LeaveCentral::LeaveAfterUpload;
}

bool UploadSync::backgroundSyncRunning() const
{
    return m_running;
}

QString UploadSync::tmrSincronizandoTimer()
{
    // iSincronizando cycles through 0, 1 and 2, which gives no dot, "." and "..", then wraps to 0
    // through % 3.
    static const QString dots[] = {QString(), u"."_s, u".."_s};
    const QString text = MSG_SINCRONIZANDO + dots[iSincronizando];
    iSincronizando = (iSincronizando + 1) % 3;
    return text;
}
