#pragma once

#include "pages/ir/IrPageViews.h"
#include "pages/ir/RemoteControlsWorkflow.h"
#include "ui/pages/Tconfirmirboxdeletartudo.h"

#include "ui/main/Page.h"

#include <QObject>
#include <QPointer>

class BrandLook;
class QLabel;
class QLineEdit;
class PageHost;
class TPanelCarrossel;

// The remote controls page: the tiles of the current IR blaster's remote controls,
// "ADICIONAR", "APAGAR" with the tiles' delete markers, "APAGAR TUDO" (delete-all dialog)
// and the name filter. Opening a tile shows its IR codes.
class ControlesPage : public QObject, public RemoteControlsView, public Page
{
    Q_OBJECT
public:
    ControlesPage(QWidget &sheet, PageHost &host, PageServices services, const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }
    void clearSelection() override { hideSelectedCanal(); }

    RemoteControlsWorkflow &workflow() { return m_workflow; }

    void TabSheetControlesShow();
    void RemoveSelectedCanalClick();
    void hideSelectedCanal();
    void btnControlesApagarTudoClick();
    void btnPesquisarControlesClick();

    // RemoteControlsView
    void makeScrollBoxIAVsCanais(bool scrollToEnd) override;
    void openIrCodes() override;

    // The delete-all dialog while it is shown (for tests).
    Tconfirmirboxdeletartudo *deleteAllDialog() const { return m_deleteAll; }

    TPanelCarrossel *PanelCarrosselControles = nullptr;

private:
    void makeTiles();

    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    PageServices m_services;
    RemoteControlsWorkflow m_workflow;
    QLabel *m_title = nullptr;
    QLabel *m_blasterName = nullptr;
    QLineEdit *m_search = nullptr;
    QPointer<Tconfirmirboxdeletartudo> m_deleteAll;
};
