#pragma once

#include "pages/conclusion/ConclusionView.h"
#include "pages/conclusion/ConclusionWorkflow.h"
#include "ui/main/Page.h"

#include <QObject>

class BrandLook;
class PageHost;
class QLabel;
class Session;
class StatusLine;

// The conclusion page of the main window: "ENVIAR CONFIGURAÇÕES" sends every marked
// central of the session's account its configuration, and is disabled while a sending is
// under way; the page shows the transfer's status texts.
class ConclusaoPage : public QObject, public ConclusionView, public Page
{
    Q_OBJECT
public:
    ConclusaoPage(QWidget &sheet, PageHost &host, StatusLine &status, Session &session,
                  ConclusionWorkflow::Services services, ConclusionWorkflow::Settings settings,
                  const BrandLook &look);

    ConclusionWorkflow &workflow() { return m_workflow; }

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }

    // ConclusionView
    void ActiveControlNil() override;

private:
    void setStatus(const QString &text);

    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    ConclusionWorkflow m_workflow;
    QLabel *m_status = nullptr;
};
