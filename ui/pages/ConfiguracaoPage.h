#pragma once

#include "pages/configuration/ConfigurationView.h"
#include "pages/configuration/ConfigurationWorkflow.h"

#include <QObject>

class CentraisPage;
class DispositivosPage;
class TMainEstrutura;

// The configuration page of the main window: its back, start and next buttons.
class ConfiguracaoPage : public QObject, public ConfigurationView
{
    Q_OBJECT
public:
    ConfiguracaoPage(TMainEstrutura &window, PageServices services, CentralDownload &downloads,
                     CentraisPage &centrais, DispositivosPage &dispositivos);

    ConfigurationWorkflow &workflow() { return m_workflow; }

    // ConfigurationView
    void backToDevices() override;
    void backToCentrals() override;
    void goToConclusion() override;
    void setSendButtonVisible(bool visible) override;

private:
    TMainEstrutura &m_window;
    CentraisPage &m_centrais;
    DispositivosPage &m_dispositivos;
    ConfigurationWorkflow m_workflow;
};
