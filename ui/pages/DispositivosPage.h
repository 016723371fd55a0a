#pragma once

#include "lan/CentralAnswerView.h"
#include "pages/DevicesWorkflow.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;
class TPanelCarrossel;
class Twaitdevices;

// The devices page of the main window: tiles of the opened central's devices bound to the
// devices workflow, "ADICIONAR" with the device wait dialog, "APAGAR", "REGISTRAR NA
// CENTRAL" and the name filter. It is also what the LAN link tells about registrations.
class DispositivosPage : public QObject, public CentralAnswerView
{
    Q_OBJECT
public:
    // hooks carries the LAN and the pages that devices open; the page fills in its own.
    DispositivosPage(QWidget *window, PageContext context, DevicesWorkflow::Hooks hooks,
                     QObject *parent = nullptr);

    DevicesWorkflow &workflow() { return m_workflow; }

    // Opens the central's devices: rebuilds the tiles.
    void showCentral(TBancoDados *database, TCentral *central);
    void makeScrollBoxDispositivos();
    void btnPesquisarDispositivosClick();
    void removeSelectedDispositivo();
    void hideSelectedDispositivo();
    void TabSheetDispositivosShow();

    // CentralAnswerView
    bool deviceWaitDialogOpen() const override;
    void addNewDispositivo(int ID, const QString &V, int MAC) override;

    // The dialog while it is shown (for tests and the LAN link).
    Twaitdevices *waitDialog() const;

    TPanelCarrossel *PanelCarrosselDispositivos = nullptr;
    QMenu *pmDispositivos = nullptr;

private:
    void buildTiles(const QList<TDispositivos *> &devices, bool filtered);
    bool showWaitDialog();

    QWidget *m_window;
    DevicesWorkflow m_workflow;
    QPointer<Twaitdevices> m_dialog;
    QLineEdit *m_search = nullptr;
    QPushButton *m_registrar = nullptr;
};
