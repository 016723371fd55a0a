/*
 * Handles the centrals page's two firmware requests. A single central is first checked by the
 * update workflow and then updated through a modal update dialog. Updating every outdated central
 * runs as a batch behind a window-modal progress dialog, which is created just before the batch
 * starts and released when it finishes, and then the outcome report is shown. The central link's
 * acknowledgements and verdicts only feed the trace. The batch's signals drive the progress
 * dialog's label, range and value.
 */
#include "ui/pages/FirmwareMenu.h"

#include "app/UserInteraction.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/TfrmUpdateFirmware.h"

#include <QProgressDialog>

using namespace Qt::StringLiterals;

FirmwareMenu::FirmwareMenu(QWidget &window, PageServices services, CentraisPage &centrais,
                           FirmwareCloud &cloud, Pacer &senderPacer, RfTableSender &rfTables)
    : QObject(&window), m_window(window), m_services(services), m_cloud(cloud),
      m_senderPacer(senderPacer), m_workflow(services, cloud, rfTables),
      m_batch(services, cloud, senderPacer)
{
    connect(&centrais, &CentraisPage::firmwareUpdateWanted, this,
            &FirmwareMenu::pmiAtualizarFirmwareClick);
    connect(&centrais, &CentraisPage::firmwareUpdateOfAllWanted, this,
            &FirmwareMenu::pmiAtualizarFirmwareTodasClick);
    // Every answer is traced; the running transfer, if any, acts on its own central's.
    connect(&services.link, &CentralLink::firmwareAcknowledged, this,
            [this](const QString &ip, int result) {
                // A result of zero counts as accepted and leaves no trace. Any other value logs
                // the refusing central's address and the code.
                if (result != 0)
                    m_services.traceLine(u"firmware line refused by %1: %2"_s.arg(ip).arg(result));
            });
    connect(&services.link, &CentralLink::firmwareVerdict, this,
            [this](const QString &ip, int code) {
                m_services.traceLine(u"firmware verdict of %1: %2"_s.arg(ip).arg(code));
            });
    // Each central of the batch resets the bar. The label shows its name and its 1-based place, so
    // index 0 of count 3 reads "name (1/3)", and the range becomes that central's line count so
    // that progress positions map straight onto the bar.
    connect(&m_batch, &FirmwareBatch::centralStarted, this,
            [this](TCentral *central, int index, int count, int lines) {
                m_progress->setLabelText(
                    u"%1 (%2/%3)"_s.arg(central->nome).arg(index + 1).arg(count));
                m_progress->setRange(0, lines);
                m_progress->setValue(0);
            });
    connect(&m_batch, &FirmwareBatch::progress, this,
            [this](TCentral *, int position, int, int) { m_progress->setValue(position); });
    connect(&m_batch, &FirmwareBatch::finished, this,
            [this](const QList<FirmwareBatch::Outcome> &outcomes) {
                // The dialog is handed to the event loop for deletion and the pointer cleared, so
                // a later batch builds a fresh one.
                if (m_progress)
                    m_progress->deleteLater();
                m_progress = nullptr;
                // The report tells the user what happened; the trace keeps the details.
                for (const FirmwareBatch::Outcome &o : outcomes) {
                    // Outcomes with an empty reason add nothing to the trace; only the report
                    // shows them.
                    if (!o.reason.isEmpty())
                        m_services.traceLine(u"firmware of %1: %2"_s.arg(o.central->mac, o.reason));
                }
                m_services.ui.showMessage(FirmwareBatch::report(outcomes),
                                          MessageIcon::Information);
            });
}

FirmwareMenu::~FirmwareMenu() = default;

void FirmwareMenu::pmiAtualizarFirmwareClick(TCentral *central)
{
    // The workflow decides whether this central may be updated; on false no dialog is opened.
    if (!m_workflow.pmiAtualizarFirmwareClick(central))
        return;
    // The dialog lives on the stack, and exec blocks in a local event loop until it closes.
    TfrmUpdateFirmware dialog(m_services, m_cloud, *central, m_senderPacer, &m_window);
    dialog.exec();
}

void FirmwareMenu::pmiAtualizarFirmwareTodasClick()
{
    // A request while a batch runs is ignored, so only one progress dialog exists at a time.
    if (m_batch.running())
        return;
    const QList<TCentral *> outdated = m_batch.outdatedCentrals();
    // With nothing outdated, the report is built from an empty outcome list and no progress dialog
    // is made.
    if (outdated.isEmpty()) {
        m_services.ui.showMessage(FirmwareBatch::report({}), MessageIcon::Information);
        return;
    }
    m_progress = new QProgressDialog(&m_window);
    m_progress->setObjectName(u"firmwareBatchProgress"_s);
    m_progress->setWindowModality(Qt::WindowModal);
    // Without a cancel button the batch cannot be stopped from the dialog, and a minimum duration
    // of 0 shows it at once rather than after a delay.
    m_progress->setCancelButton(nullptr);
    m_progress->setMinimumDuration(0);
    m_progress->show();
    // The dialog is shown before the run starts, so the first centralStarted finds m_progress set.
    m_batch.run(outdated);
}
