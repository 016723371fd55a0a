#pragma once

#include "pages/ir/IrBlastersWorkflow.h"
#include "pages/ir/IrPageViews.h"

#include "ui/main/Page.h"

#include <QObject>

class BrandLook;
class PageHost;
class TPanelCarrossel;

// The IR blasters page: one tile per live IR blaster of the central; opening one shows
// its remote controls.
class IavPage : public QObject, public IrBlastersView, public Page
{
    Q_OBJECT
public:
    IavPage(QWidget &sheet, PageHost &host, PageServices services, const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }

    IrBlastersWorkflow &workflow() { return m_workflow; }

    // IrBlastersView
    void makeScrollBoxIAVs() override;
    void openRemoteControls() override;

    TPanelCarrossel *PanelCarrosselIAVs = nullptr;

private:
    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    PageServices m_services;
    IrBlastersWorkflow m_workflow;
};
