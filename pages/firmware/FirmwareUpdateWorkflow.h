#pragma once

#include "pages/PageServices.h"

#include <QString>

class FirmwareCloud;
class RfTableSender;
class TCentral;

// The context-menu item "Atualizar Firmware/RF" without widgets: the inactive-central
// refusal, the RF table fetched and queued for the central's next configuration
// connection, and whether the update dialog opens. Main thread.
class FirmwareUpdateWorkflow
{
public:
    static constexpr int kRfTableStep = 999;

    // rfTables delivers the RF table this workflow queues to the central that connects
    // for it.
    FirmwareUpdateWorkflow(PageServices services, FirmwareCloud &cloud, RfTableSender &rfTables);

    // True when the update dialog is to be opened for the central.
    bool pmiAtualizarFirmwareClick(TCentral *central);
    // Turns the table into the message waiting for the central (handed to the link), marks
    // the central and asks it to connect. False when the table cannot be converted, or the
    // central's configuration is being written (the user was told either way).
    bool processaTabelaRX(TCentral *central, const QString &tabela);
    // The connection's side is done: the central has no table waiting any more. A central
    // marked for something else since keeps that mark.
    static void rfTableSent(TCentral *central);

    const QString &tabelaRX() const { return m_tabelaRX; }

private:
    PageServices m_services;
    FirmwareCloud &m_cloud;
    RfTableSender &m_rfTables;
    QString m_tabelaRX;
};
