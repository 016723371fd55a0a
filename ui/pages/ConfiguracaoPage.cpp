/*
 * Hosts the configuration workflow's embedded browser and turns the workflow's view requests into
 * page switches. Every button first clears focus and then calls the workflow. Back and start share
 * one workflow method and differ only by its flag. A single-shot watchdog, which the workflow
 * starts and stops, calls the workflow back once a load has run ten seconds. A browser is created
 * each time the page is entered and destroyed when it is left.
 */
#include "ui/pages/ConfiguracaoPage.h"

#include "app/Messages.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/main/PageHost.h"
#include "ui/pages/ConfigurationBrowser.h"
#include "ui/pages/PageBuilder.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// How long a supervised load of the site may take before the error page replaces it.
constexpr int kPageLoadedMs = 10000;

// The area of the web site, and the buttons in the order voltar, início, recarregar,
// avançar.
QFrame *buildConfiguracoesSheet(QWidget *p, QList<QPushButton *> &buttons)
{
    // The frame is only a container: ConfigurationBrowser gives it a layout if it has none and
    // fills it with the web view.
    auto *area = named(new QFrame(p), u"pnlConfiguracao"_s);
    area->setGeometry(20, 10, kWidth - 40, 470);
    area->setFrameShape(QFrame::StyledPanel);
    buttons = buttonRow(p, {{u"btnConfiguracaoVoltar"_s, BT_VOLTAR},
                            {u"btnConfiguracaoInicio"_s, BT_INICIO},
                            {u"btnConfiguracaoRecarregar"_s, BT_RECARREGAR_PAGINA},
                            {u"btnConfiguracaoAvancar"_s, BT_AVANCAR}});
    return area;
}

} // namespace

ConfiguracaoPage::ConfiguracaoPage(QWidget &sheet, PageHost &host, PageServices services,
                                   CentralDownload &downloads, LocalBackup &backup)
    : QObject(&host.widget()), m_host(host), m_services(services),
      m_workflow(services, downloads, backup, *this)
{
    QList<QPushButton *> buttons;
    m_area = buildConfiguracoesSheet(&sheet, buttons);
    // Clearing focus before each action makes sure no control of the page keeps focus while the
    // workflow runs.
    const auto onClick = [this](QPushButton *button, auto action) {
        connect(button, &QPushButton::clicked, this, [this, action] {
            m_host.clearFocus();
            action();
        });
    };
    onClick(buttons[0], [this] { m_workflow.btnConfiguracaoVoltarClick(true); });
    onClick(buttons[1], [this] { m_workflow.btnConfiguracaoVoltarClick(false); });
    onClick(buttons[3], [this] { m_workflow.btnConfiguracaoAvancarClick(); });
    // The indices follow buildConfiguracoesSheet's order: 0 voltar, 1 início, 2 recarregar, 3
    // avançar. The order of the connect calls does not matter.
    onClick(buttons[2], [this] { m_workflow.btnConfiguracaoRecarregarClick(); });

    m_tmrPageLoaded = new QTimer(this);
    m_tmrPageLoaded->setObjectName(u"tmrPageLoaded"_s);
    m_tmrPageLoaded->setInterval(kPageLoadedMs);
    // Because the timer is single-shot, each startWatchdog restarts the ten-second count, and the
    // timeout fires at most once per start.
    m_tmrPageLoaded->setSingleShot(true);
    connect(m_tmrPageLoaded, &QTimer::timeout, this, [this] { m_workflow.tmrPageLoadedTimer(); });
}

std::unique_ptr<EmbeddedBrowser> ConfiguracaoPage::createBrowser(EmbeddedBrowser::Events events)
{
    // The browser draws into m_area, which is set in the constructor body, before any page entry
    // can ask for a browser.
    return std::make_unique<ConfigurationBrowser>(m_area, std::move(events));
}

void ConfiguracaoPage::startWatchdog()
{
    m_tmrPageLoaded->start();
}

void ConfiguracaoPage::stopWatchdog()
{
    m_tmrPageLoaded->stop();
}

void ConfiguracaoPage::backToDevices()
{
    // The session's listeners hear that the devices changed before the devices page is shown.
    emit m_services.session.changes.devicesChanged();
    m_host.showPage(MainPages::TabSheetDispositivos);
}

void ConfiguracaoPage::backToCentrals()
{
    emit m_services.session.changes.centralsChanged();
    m_host.showPage(MainPages::TabSheetCentrais);
}

void ConfiguracaoPage::goToConclusion()
{
    m_host.showPage(MainPages::TabSheetConclusao);
}

void ConfiguracaoPage::entered()
{
    // The browser lives only while the page is shown: entering the page opens a new one,
    // leaving it closes it.
    m_workflow.AcessaConfiguracao();
    m_services.traceLine(u"opening webpart"_s);
}

void ConfiguracaoPage::left()
{
    m_workflow.destroyBrowser();
}
