/*
 * Decides whether the firmware dialog opens for a central from the context menu, and on the way
 * fetches the RF table. processaTabelaRX converts the table, hands it to the RfTableSender, marks
 * the central with kRfTableStep and asks the link to connect it. rfTableSent runs on the main
 * thread after delivery and clears that mark only if no other step has replaced it.
 */
#include "pages/firmware/FirmwareUpdateWorkflow.h"

#include "lan/RfTableSender.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "firmware/RfTable.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "pages/firmware/FirmwareCloud.h"

using namespace Qt::StringLiterals;

FirmwareUpdateWorkflow::FirmwareUpdateWorkflow(PageServices services, FirmwareCloud &cloud,
                                               RfTableSender &rfTables)
    : m_services(services), m_cloud(cloud), m_rfTables(rfTables)
{}

bool FirmwareUpdateWorkflow::pmiAtualizarFirmwareClick(TCentral *central)
{
    if (!central)
        return false;
    // An inactive central is marked up to date and refused before anything is fetched.
    if (!central->ativo) {
        central->firmware_atualizado = true;
        m_services.ui.showMessage(LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE, MessageIcon::Error);
        return false;
    }
    m_tabelaRX.clear();
    // A table fetch that is empty or fails does not stop the dialog; only a fetched table that
    // cannot be queued returns false here.
    if (m_cloud.tabelaRX(m_tabelaRX) && !processaTabelaRX(central, m_tabelaRX))
        return false;
    // Checked after the table step, so the table is still queued for a central whose firmware
    // needs no update.
    if (central->firmware_atualizado) {
        m_services.ui.showMessage(LB_ATUALIZAR_FIRMWARE_NAO_HA_ATUALIZACOES,
                                  MessageIcon::Information);
        return false;
    }
    return true;
}

bool FirmwareUpdateWorkflow::processaTabelaRX(TCentral *central, const QString &tabela)
{
    if (m_services.link.writingConfiguration(central)) {
        // Its step belongs to the running transfer; the table waits for another visit.
        m_services.ui.showMessage(MSG_CENTRAL_RECEBENDO_CONFIGURACAO.arg(central->nome),
                                  MessageIcon::Warning);
        return false;
    }
    QString error;
    const auto message = rfTableMessage(tabela, &error);
    if (!message) {
        // Which digits are wrong is for the trace; the user is told the table is unusable.
        m_services.traceLine(u"RF table refused: "_s + error);
        m_services.ui.showMessage(MSG_TABELA_RF_INVALIDA, MessageIcon::Error);
        return false;
    }
    m_rfTables.setTable(*message);
    // Both fields hold 999 until rfTableSent sets them back to -1.
    central->objetivo = kRfTableStep;
    central->step = kRfTableStep;
    m_services.traceLine(
        QStringLiteral("RF table of %1 bytes waits for %2").arg(message->size()).arg(central->IP));
    // A refused connection request is reported, but the table stays queued and true is still
    // returned.
    if (!m_services.link.SolicitaConexao(central))
        m_services.ui.showMessage(MSG_CONEXOES_CENTRAIS_RECUSADAS, MessageIcon::Error);
    return true;
}

void FirmwareUpdateWorkflow::rfTableSent(TCentral *central)
{
    // A transfer asked for meanwhile has set its own step: that one stays.
    if (central->step != kRfTableStep)
        return;
    central->objetivo = -1;
    central->step = -1;
}
