/*
 * Runs one IR re-send worker at a time for the page. start creates the worker and wires its
 * progress to the view; storeSent and respostaIR forward the central's events to it; when it
 * reports done, workerDone collects its log and failures, deletes it and shows the outcome.
 */
#include "pages/replacement/IrResendRunner.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "model/Session.h"
#include "pages/replacement/ReplacementView.h"
#include "pages/replacement/TSubstituirIRBlaster.h"

IrResendRunner::IrResendRunner(PageServices services, ReplacementView &view, IrCodeStore &store,
                               Pacer &workerPacer, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_view(view), m_store(store),
      m_workerPacer(workerPacer)
{}

IrResendRunner::~IrResendRunner()
{
    delete m_worker;
}

bool IrResendRunner::start(Tiavs *blaster)
{
    // A second start while a worker exists, or a null blaster, is refused.
    if (m_worker || !blaster)
        return false;
    TSubstituirIRBlaster::Options options;
    options.answerTimeoutMs = answerTimeoutMs;
    options.userName = m_services.session.login.Nome_Usuario;
    options.logFolder = logFolder;
    m_worker = new TSubstituirIRBlaster(blaster, m_store, m_workerPacer, options, this);
    connect(m_worker, &TSubstituirIRBlaster::counted, this,
            [this](int total) { m_view.showProgress(total); });
    connect(m_worker, &TSubstituirIRBlaster::progressed, this,
            [this](int sent) { m_view.setProgress(sent); });
    // Queued, so workerDone runs from the event loop after the signal's emitter has returned.
    connect(m_worker, &TSubstituirIRBlaster::done, this, &IrResendRunner::workerDone,
            Qt::QueuedConnection);
    m_worker->start();
    return true;
}

// Forwarded only while a worker exists; events after it has finished are dropped.
void IrResendRunner::storeSent()
{
    if (m_worker)
        m_worker->storeSent();
}

void IrResendRunner::respostaIR(int resposta)
{
    if (m_worker)
        m_worker->respostaIR(resposta);
}

void IrResendRunner::workerDone()
{
    TSubstituirIRBlaster *worker = m_worker;
    if (!worker)
        return;
    // The worker is waited on before its results are read and it is deleted.
    worker->wait();
    lastLog = worker->slog();
    lastFailed = worker->list_nao_enviados();
    lastLogFile = worker->logFile();
    // Cleared before the delete and before finished is emitted, so running() is already false and
    // start may run again.
    m_worker = nullptr;
    delete worker;

    m_view.closeProgress();
    if (!lastFailed.isEmpty())
        m_view.showIrErrorList(lastFailed);
    else
        m_services.ui.showMessage(MSG_ITENS_EXPORTADOS_COM_SUCESSO, MessageIcon::Information);
    emit finished();
}
