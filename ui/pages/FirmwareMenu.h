#pragma once

#include "app/Pacer.h"
#include "pages/PageServices.h"
#include "pages/firmware/FirmwareBatch.h"
#include "pages/firmware/FirmwareUpdateWorkflow.h"

#include <QObject>

class CentraisPage;
class FirmwareCloud;
class RfTableSender;
class QProgressDialog;
class QWidget;

// The firmware items of the centrals page's tile menu: the update of the pressed central
// through the update dialog, and the update of every outdated central in turn with a
// report at the end.
class FirmwareMenu : public QObject
{
    Q_OBJECT
public:
    // senderPacer: the waits of the sender's thread; rfTables delivers a queued RF table.
    FirmwareMenu(QWidget &window, PageServices services, CentraisPage &centrais,
                 FirmwareCloud &cloud, Pacer &senderPacer, RfTableSender &rfTables);
    ~FirmwareMenu() override;

    FirmwareUpdateWorkflow &workflow() { return m_workflow; }
    FirmwareBatch &batch() { return m_batch; }

    void pmiAtualizarFirmwareClick(TCentral *central);
    void pmiAtualizarFirmwareTodasClick();

private:
    QWidget &m_window;
    PageServices m_services;
    FirmwareCloud &m_cloud;
    Pacer &m_senderPacer;
    FirmwareUpdateWorkflow m_workflow;
    FirmwareBatch m_batch;
    QProgressDialog *m_progress = nullptr;
};
