#pragma once

#include "pages/centrals/CentralsView.h"
#include "pages/centrals/CentralsWorkflow.h"

#include "ui/main/Page.h"

#include <QObject>

class BrandLook;
class CentralsCloud;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class SoapClient;
class PageHost;
class TPanelCarrossel;

// The centrals page of the main window: tiles of the account's centrals bound to the
// centrals workflow, the buttons "RECONHECER", "APAGAR" and "IMPORTAR CONFIGURAÇÕES", the
// tile context menu, the order and import dialogs, and the discovery answers of the
// central link.
class CentraisPage : public QObject, public CentralsView, public Page
{
    Q_OBJECT
public:
    CentraisPage(QWidget &sheet, PageHost &host, PageServices services, CentralsCloud &cloud,
                 SoapClient &HTTPRIO1, const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }
    void clearSelection() override { hideSelectedCentral(); }

    CentralsWorkflow &workflow() { return m_workflow; }

    // CentralsView
    void destroyTiles() override;
    void makeScrollBoxCentrais() override;
    void scheduleTilesRebuild() override;
    void openDevicesPage() override;
    void openConfigurationPage() override;
    QString caption() const override;
    void setCaption(const QString &text) override;

    // "RECONHECER" and F5: a discovery pass behind the timed wait pop-up.
    void ReconhecerCentrais();
    // The automatic passes after login and on return to the page: no wait pop-up; the
    // tiles are rebuilt once the answers have had their time.
    void reconhecerSemEspera();
    void removeSelectedCentral();
    void hideSelectedCentral();
    // Shows the context-menu items that full mode and the parameters allow.
    void applySettings();
    // Shows the buttons of full mode only; called whenever the page is shown.
    void TabSheetCentraisShow();
    // "IMPORTAR CONFIGURAÇÕES": the import dialog, modal over the window.
    void btnCentraisImportarConfiguracoesUsuarioClick();

    TPanelCarrossel *PanelCarrosselCentrais = nullptr;
    QMenu *pmCentral = nullptr;
    QAction *pmiAlterarIDCentral = nullptr;
    QAction *pmiAtualizarFirmware = nullptr;
    QAction *pmiAtualizarFirmwareTodas = nullptr;
    QAction *pmiSubstituircentral = nullptr;
    QAction *pmiRelatorioCentral = nullptr;
    QAction *pmiRelatorioConta = nullptr;

signals:
    // The tile menu's items that other areas carry out, with the central pressed.
    void firmwareUpdateWanted(TCentral *central);
    void firmwareUpdateOfAllWanted();
    void centralReportWanted(TCentral *central);
    void accountReportWanted();

private:
    QTimer *searchTimer(const QString &name);
    void OnCentralMouseDown(TCentral *central, Qt::MouseButton button);
    void pmiAlterarIDCentralClick();
    // "Substituir central": the chooser dialog, then a discovery pass.
    void pmiSubstituircentralClick();

    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    PageServices m_services;
    CentralsWorkflow m_workflow;
    QPushButton *m_apagar = nullptr;
    QPushButton *m_reconhecer = nullptr;
    QPushButton *m_importar = nullptr;
    // The search box: only the centrals whose name or MAC holds its text get a tile.
    QLineEdit *m_search = nullptr;
    SoapClient &m_HTTPRIO1;
    QTimer *m_searchTimer = nullptr;
    bool m_rebuildPending = false;
};
