#pragma once

#include "model/DimmerCatalogue.h"
#include "pages/devices/DevicesView.h"
#include "pages/devices/DevicesWorkflow.h"

#include "ui/main/Page.h"

#include <QObject>
#include <QPointer>

#include <functional>

class BrandLook;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class PageHost;
class TPanelCarrossel;
class Twaitdevices;

// The devices page of the main window: tiles of the opened central's devices bound to the
// devices workflow, "ADICIONAR" with the device wait dialog, "APAGAR", "REGISTRAR NA
// CENTRAL", the name filter, and the registrations the central link reports.
class DispositivosPage : public QObject, public DevicesView, public Page
{
    Q_OBJECT
public:
    DispositivosPage(QWidget &sheet, PageHost &host, PageServices services,
                     const std::vector<DimmerCatalogueRow> &dimmers, const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }
    void clearSelection() override { hideSelectedDispositivo(); }

    DevicesWorkflow &workflow() { return m_workflow; }

    void makeScrollBoxDispositivos();
    void btnPesquisarDispositivosClick();
    void removeSelectedDispositivo();
    void hideSelectedDispositivo();
    void TabSheetDispositivosShow();

    // DevicesView
    DeviceWaitEnd showDeviceWaitDialog() override;
    void closeDeviceWaitDialog() override;
    void makeScrollBoxDispositivos(bool scrollToEnd) override;
    void openKeypadDialog(TDispositivos *device) override;
    void openRemoteControls(Tiavs *blaster) override;
    void openRadioMotors(TDispositivos *device) override;

    // The dialog while it is shown (for tests).
    Twaitdevices *waitDialog() const;

    TPanelCarrossel *PanelCarrosselDispositivos = nullptr;
    // The tiles' context menu: "&Substituir dispositivo", shown only when the account's
    // parameters allow it; and, on an IR blaster's tile, the way to the page of the
    // central's IR blasters.
    QMenu *pmDispositivos = nullptr;
    QAction *pmiSubstituirdispositivo = nullptr;
    QAction *pmiIAVs = nullptr;

signals:
    // "&Substituir dispositivo" on the tile of this device.
    void replacementWanted(TDispositivos *device);

protected:
    // A close request of the window while the device wait dialog is shown ends the wait.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTiles(const QList<TDispositivos *> &devices, bool filtered);

    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    PageServices m_services;
    const std::vector<DimmerCatalogueRow> &m_dimmers;
    DevicesWorkflow m_workflow;
    QPointer<Twaitdevices> m_dialog;
    QLineEdit *m_search = nullptr;
    QPushButton *m_registrar = nullptr;
    QPushButton *m_adicionar = nullptr;
    QLabel *m_foraDaRede = nullptr;
};
