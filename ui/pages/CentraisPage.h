#pragma once

#include "pages/CentralsWorkflow.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class TPanelCarrossel;

// The centrals page of the main window: tiles of the account's centrals bound to the
// centrals workflow, the buttons "RECONHECER" and "APAGAR", F5, the tile context menu and
// the order dialog. The widgets are found by their object names under the window.
class CentraisPage : public QObject
{
    Q_OBJECT
public:
    // hooks carries the LAN, firmware and download parts; the page fills in its own.
    CentraisPage(QWidget *window, PageContext context, CentralsWorkflow::Hooks hooks,
                 QObject *parent = nullptr);

    CentralsWorkflow &workflow() { return m_workflow; }

    // Builds and opens the devices page of the opened central; set by the window.
    std::function<void()> openDevicesPage;

    void makeScrollBoxCentrais();
    // "RECONHECER" and F5: a discovery pass behind the timed wait pop-up.
    void ReconhecerCentrais();
    // The automatic passes after login and on return to the page: no wait pop-up.
    void reconhecerSemEspera();
    void removeSelectedCentral();
    void hideSelectedCentral();
    // Shows the context-menu items that full mode and the parameters allow.
    void applySettings();
    // Shows the buttons of full mode only; called whenever the page is shown.
    void TabSheetCentraisShow();

    TPanelCarrossel *PanelCarrosselCentrais = nullptr;
    QMenu *pmCentral = nullptr;
    QAction *pmiAlterarIDCentral = nullptr;
    QAction *pmiAtualizarFirmware = nullptr;
    QAction *pmiSubstituircentral = nullptr;

private:
    void OnCentralMouseDown(TCentral *central, Qt::MouseButton button);
    void pmiAlterarIDCentralClick();
    QWidget *m_window;
    CentralsWorkflow m_workflow;
    QPushButton *m_apagar = nullptr;
    QPushButton *m_reconhecer = nullptr;
    QPushButton *m_importar = nullptr;
};
