/*
 * Sends the queued RF table on a connection's thread, pauses, and then posts the clearing of the
 * central's mark to the main thread.
 */
#include "pages/firmware/RfTableDelivery.h"

#include "app/Pacer.h"
#include "lan/CentralCommands.h"
#include "lan/Main_Form.h"
#include "pages/firmware/FirmwareUpdateWorkflow.h"

namespace {
constexpr int kAfterTableMs = 3000;
} // namespace

RfTableDelivery::RfTableDelivery(TMainKivo &kivo, Pacer &connectionPacer)
    : m_kivo(kivo), m_connectionPacer(connectionPacer)
{}

void RfTableDelivery::setTable(const QByteArray &message)
{
    m_table.set(message);
}

void RfTableDelivery::send(TCentral *central, const QString &ip)
{
    const QByteArray table = m_table.get();
    // With no table queued nothing is sent and the central's mark is left unchanged.
    if (table.isEmpty())
        return;
    m_kivo.DirectTCPBufferMessage(ip, table);
    m_kivo.DirectTCPMessage(ip, CentralCommands::exitConfig());
    m_connectionPacer.wait(kAfterTableMs);
    m_mainThread.post([central] { FirmwareUpdateWorkflow::rfTableSent(central); });
}
