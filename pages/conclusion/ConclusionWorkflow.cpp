/*
 * Runs the conclusion page's send. A click asks for confirmation. Then, for each marked central,
 * it sends the load types and requests a connection, pausing between centrals. m_waitingFor holds
 * the MACs that were asked but have not connected yet. A worker starting for a central removes its
 * MAC, and a single-shot timer clears whatever is left and warns the user once. sending() combines
 * the asking flag, that set and the running workers. updateSending emits sendingChanged only when
 * that combined value flips.
 */
#include "pages/conclusion/ConclusionWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "lan/CentralLink.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TransferEncoding.h"
#include "lan/transfer/TransferTransport.h"
#include "model/EstruturaDeDados.h"
#include "pages/conclusion/ConclusionView.h"

#include <QScopeGuard>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds handed to the pacer after each connection request, before the next marked central
// is handled.
constexpr int kAfterConnectionRequest = 2000;

// Any other software type gives an empty caption.
QString confirmationCaption(const QString &softwareType)
{
    if (softwareType == u"0"_s)
        return MSG_NOME_SYS_KIVO;
    if (softwareType == u"1"_s)
        return MSG_NOME_SYS_CELORA;
    return u""_s; // an empty caption, not the application title
}

} // namespace

ConclusionWorkflow::ConclusionWorkflow(Services services, ConclusionView &view, Settings settings,
                                       QObject *parent)
    : QObject(parent), m_services(services), m_view(view), m_settings(std::move(settings))
{
    // Single shot: each start gives at most one notice, and a new click stops it first.
    m_noConnection.setSingleShot(true);
    connect(&m_noConnection, &QTimer::timeout, this, &ConclusionWorkflow::noConnectionCheck);
    connect(&m_services.transfer, &ConfigurationTransfer::workerStarted, this,
            [this](TCentral *central) {
                // The central has connected, so it no longer counts as waiting. The worker that
                // just started keeps sending() true.
                m_waitingFor.remove(central->mac);
                updateSending();
            });
    connect(&m_services.transfer, &ConfigurationTransfer::workerFinished, this,
            &ConclusionWorkflow::updateSending);
}

bool ConclusionWorkflow::sending() const
{
    // For example, after the last worker finishes with nothing waiting and no dialog open, this
    // turns false and sendingChanged(false) follows.
    return m_asking || !m_waitingFor.isEmpty() || m_services.transfer.runningWorkers() > 0;
}

void ConclusionWorkflow::updateSending()
{
    const bool now = sending();
    // For example, a click that leaves centrals waiting goes from true (asking) to still true when
    // the guard runs, so no second signal is emitted.
    if (now == m_sendingShown)
        return;
    m_sendingShown = now;
    emit sendingChanged(now);
}

void ConclusionWorkflow::EnviarConfiguracoesClick(TBancoDados *database)
{
    m_asking = true;
    updateSending();
    // The guard clears m_asking on every way out: a "No" answer, a null database, or the end of
    // the loop.
    const auto asked = qScopeGuard([this] {
        m_asking = false;
        updateSending();
    });
    m_view.ActiveControlNil();
    UserInteraction &ui = m_services.ui;
    const MessageAnswer answer =
        ui.showTimedMessage(MSG_DESEJA_ENVIAR_CONFIG, MessageIcon::Question, MessageButtons::YesNo,
                            confirmationCaption(m_settings.software_type), kConfirmationMs);
    // Anything other than Yes ends the click here, and nothing is sent.
    if (answer != MessageAnswer::Yes)
        return;
    // A central being written keeps its worker's status texts: the waiting text is shown
    // unless every marked central is such a one.
    const auto allMarkedBeingWritten = [this, database] {
        // False when there is no database or no marked central. For example, with two marked
        // centrals where only one is being written, the waiting text is shown.
        if (!database)
            return false;
        bool marked = false;
        for (const TCentral *central : database->lcentrais) {
            if (!central->enviar_configuracoes)
                continue;
            if (!m_services.transfer.writingConfiguration(central))
                return false;
            marked = true;
        }
        return marked;
    };
    if (!allMarkedBeingWritten())
        ui.setStatusText(LB_AGUARDANDO_CONEXAO);

    // The previous click's wait is dropped, so its notice cannot fire for this round's centrals.
    m_noConnection.stop();
    m_waitingFor.clear();
    // With no database, the waiting text stays shown and the guard resets the asking state.
    if (!database)
        return;
    QStringList beingWritten;
    for (TCentral *central : database->lcentrais) {
        if (!central->enviar_configuracoes)
            continue;
        // Checked as each central comes: a worker may have started during the pauses.
        if (m_services.transfer.writingConfiguration(central)) {
            beingWritten.append(central->nome);
            continue;
        }
        // The load types go out before the connection request, each followed by its own pause.
        send_tipo_carga(central);
        central->step = 1;
        central->objetivo = 11;
        // Listed before the request: a central may connect before the request returns.
        m_waitingFor.insert(central->mac);
        if (!m_services.link.SolicitaConexao(central)) {
            // Nothing can connect while the program cannot listen: the user is told once
            // and no further central is asked.
            m_waitingFor.remove(central->mac);
            central->objetivo = -1;
            ui.setStatusText(QString());
            ui.showMessage(SISTEMA_MENSAGEM_ERRO_REG_DISP, MessageIcon::Error);
            // Centrals asked before the failure stay in m_waitingFor, so the timer below still
            // starts for them.
            break;
        }
        m_services.pacer.wait(kAfterConnectionRequest);
    }
    // The notice delay counts from after the last request, and it starts only if some central is
    // still waiting.
    if (!m_waitingFor.isEmpty())
        m_noConnection.start(m_settings.noConnectionNoticeMs);
    // Names are joined with ", ". For example, two skipped centrals "A" and "B" give "A, B" in the
    // warning.
    if (!beingWritten.isEmpty())
        ui.showMessage(MSG_CENTRAL_RECEBENDO_CONFIGURACAO.arg(beingWritten.join(u", "_s)),
                       MessageIcon::Warning);
}

void ConclusionWorkflow::send_tipo_carga(TCentral *central)
{
    // Each message goes to the central's IP, and the pacer waits that message's own waitAfter
    // before the next one.
    for (const TransferMessage &message : TransferEncoding::send_tipo_carga(*central)) {
        m_services.transport.send(central->IP, message);
        m_services.pacer.wait(message.waitAfter);
    }
}

void ConclusionWorkflow::noConnectionCheck()
{
    // An empty set means every asked central connected in time, so no notice is given.
    if (m_waitingFor.isEmpty())
        return;
    m_waitingFor.clear();
    updateSending();
    m_services.ui.showMessage(LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE, MessageIcon::Warning);
}
