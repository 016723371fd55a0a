#pragma once

#include "pages/conclusion/ConclusionView.h"
#include "pages/conclusion/ConclusionWorkflow.h"

#include <QObject>

class Session;
class TMainEstrutura;

// The conclusion page of the main window: "ENVIAR CONFIGURAÇÕES" sends every marked
// central of the session's account its configuration; the transfer's status texts
// reach the page's status line through the window.
class ConclusaoPage : public QObject, public ConclusionView
{
    Q_OBJECT
public:
    ConclusaoPage(TMainEstrutura &window, Session &session, ConclusionWorkflow::Services services,
                  ConclusionWorkflow::Settings settings);

    ConclusionWorkflow &workflow() { return m_workflow; }

    // ConclusionView
    void ActiveControlNil() override;

private:
    TMainEstrutura &m_window;
    ConclusionWorkflow m_workflow;
};
