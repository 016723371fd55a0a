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

using namespace Qt::StringLiterals;

namespace {

constexpr int kAfterConnectionRequest = 2000;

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
    m_noConnection.setSingleShot(true);
    connect(&m_noConnection, &QTimer::timeout, this, &ConclusionWorkflow::noConnectionCheck);
    connect(&m_services.transfer, &ConfigurationTransfer::workerStarted, this,
            [this](TCentral *central) { m_waitingFor.remove(central->mac); });
}

void ConclusionWorkflow::EnviarConfiguracoesClick(TBancoDados *database)
{
    m_view.ActiveControlNil();
    UserInteraction &ui = m_services.ui;
    const MessageAnswer answer =
        ui.showTimedMessage(MSG_DESEJA_ENVIAR_CONFIG, MessageIcon::Question, MessageButtons::YesNo,
                            confirmationCaption(m_settings.software_type), kConfirmationMs);
    if (answer != MessageAnswer::Yes)
        return;
    ui.setStatusText(LB_AGUARDANDO_CONEXAO);

    m_noConnection.stop();
    m_waitingFor.clear();
    if (!database)
        return;
    for (TCentral *central : database->lcentrais) {
        if (!central->enviar_configuracoes)
            continue;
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
            break;
        }
        m_services.pacer.wait(kAfterConnectionRequest);
    }
    if (!m_waitingFor.isEmpty())
        m_noConnection.start(m_settings.noConnectionNoticeMs);
}

void ConclusionWorkflow::send_tipo_carga(TCentral *central)
{
    for (const TransferMessage &message : TransferEncoding::send_tipo_carga(*central)) {
        m_services.transport.send(central->IP, message);
        m_services.pacer.wait(message.waitAfter);
    }
}

void ConclusionWorkflow::noConnectionCheck()
{
    if (m_waitingFor.isEmpty())
        return;
    m_waitingFor.clear();
    m_services.ui.showMessage(LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE, MessageIcon::Warning);
}
