#pragma once

#include "app/ThreadHandOff.h"
#include "firmware/RfTable.h"
#include "lan/RfTableSender.h"

class Pacer;
class TMainKivo;

// Delivers the RF table queued by the firmware update to the centrals that connect for
// it: the table as one raw buffer, "EXITCONFIG", a pause of 3 s on the connection's
// thread, then the central's mark is cleared on the main thread. Until a table is queued
// a central gets nothing. Built on the main thread before the central link that uses it,
// and outlives that link.
class RfTableDelivery final : public RfTableSender
{
public:
    // connectionPacer must be usable on the connections' threads.
    RfTableDelivery(TMainKivo &kivo, Pacer &connectionPacer);

    void setTable(const QByteArray &message) override;
    void send(TCentral *central, const QString &ip) override;

    // The table waiting for the centrals; empty until one is queued.
    QByteArray table() const { return m_table.get(); }

private:
    TMainKivo &m_kivo;
    Pacer &m_connectionPacer;
    // Set on the main thread, read on the connections' threads.
    PendingRfTable m_table;
    // Receives the end of each delivery on the main thread.
    ThreadHandOff m_mainThread;
};
