#pragma once

#include "pages/configuration/ConfigurationView.h"
#include "pages/configuration/ConfigurationWorkflow.h"

#include "ui/main/Page.h"

#include <QObject>

class QFrame;
class QTimer;
class PageHost;

// The configuration page of the main window: the account's web site in an embedded
// browser, its reload, back, start and next buttons, and the load watchdog
// "tmrPageLoaded".
class ConfiguracaoPage : public QObject, public ConfigurationView, public Page
{
    Q_OBJECT
public:
    ConfiguracaoPage(QWidget &sheet, PageHost &host, PageServices services,
                     CentralDownload &downloads, LocalBackup &backup);

    // Page
    void entered() override;
    void left() override;

    ConfigurationWorkflow &workflow() { return m_workflow; }

    // ConfigurationView
    std::unique_ptr<EmbeddedBrowser> createBrowser(EmbeddedBrowser::Events events) override;
    void startWatchdog() override;
    void stopWatchdog() override;
    void backToDevices() override;
    void backToCentrals() override;
    void goToConclusion() override;

private:
    PageHost &m_host;
    PageServices m_services;
    QFrame *m_area = nullptr; // where the web site is shown
    ConfigurationWorkflow m_workflow;
    QTimer *m_tmrPageLoaded = nullptr;
};
