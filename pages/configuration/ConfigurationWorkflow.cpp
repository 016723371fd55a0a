#include "pages/configuration/ConfigurationWorkflow.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "backup/LocalBackup.h"
#include "cloud/CentralDownload.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/configuration/ConfigurationView.h"
#include "pages/configuration/WebSiteRequest.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The wait pop-up stays up until the downloads close it.
constexpr int kDownloadWaitMs = 1000000;

} // namespace

ConfigurationWorkflow::ConfigurationWorkflow(PageServices services, CentralDownload &downloads,
                                             LocalBackup &backup, ConfigurationView &view)
    : m_services(std::move(services)), m_downloads(downloads), m_backup(backup), m_view(view)
{}

// The view may be gone already: the browser is closed without asking it anything.
ConfigurationWorkflow::~ConfigurationWorkflow() = default;

void ConfigurationWorkflow::AcessaConfiguracao()
{
    destroyBrowser();
    bMostrarAboutChromiu = true;
    m_browser = m_view.createBrowser(
        {[this] { ChromiumLoadStart(); },
         [this](const QUrl &address, bool ok) { ChromiumLoadEnd(address, ok); }});
    FAntesDoErro = true;
    m_browser->showHtml(loadingPlaceholderHtml(), placeholderAddress());

    const StartupSettings &settings = m_services.state.settings;
    const LoginSession &login = m_services.session.login;
    TCentral *central = m_services.session.current_central;
    const ServerBases &bases = settings.servers;
    WebSiteRequest request;
    if (central) {
        request = makeWebSiteRequest({settings.sistema, m_services.state.sigla_server,
                                      settings.bHomologacao, bases.brazil, bases.singapore,
                                      bases.china, login.Nome_Usuario, login.Senha_Usuario,
                                      central->id, settings.lang});
    }
    UserInteraction &ui = m_services.ui;
    switch (request.kind) {
    case WebSiteRequest::Kind::Get:
        m_browser->loadGet(request.url);
        break;
    case WebSiteRequest::Kind::Post:
        m_services.traceLine(u"URL ACESSING: "_s + request.url.toString());
        m_browser->loadPost(request.url, request.contentType, request.body);
        // The wait pop-up stays up (the user cannot act on the page) until the third site
        // page has loaded or the user closes it.
        ui.closeWait();
        ui.showWait(MSG_ACESSANDO_SITE_CONFIGURACAO);
        break;
    case WebSiteRequest::Kind::None:
        // No site page will load to close a wait pop-up left up by the page before.
        ui.closeWait();
        break;
    }
    if (central)
        central->enviar_configuracoes = true;
    TrimAppMemorySize();
}

void ConfigurationWorkflow::destroyBrowser()
{
    if (!m_browser)
        return;
    m_browser.reset();
    FAntesDoErro = false;
    m_view.stopWatchdog();
}

void ConfigurationWorkflow::ChromiumLoadStart()
{
    FLoaded = false;
    if (FAntesDoErro)
        m_view.startWatchdog();
}

void ConfigurationWorkflow::ChromiumLoadEnd(const QUrl &address, bool ok)
{
    // A load that failed or was replaced is no page: the watchdog decides about it.
    if (!ok)
        return;
    if (address.matches(placeholderAddress(), QUrl::StripTrailingSlash)) {
        FLoaded = false;
    } else {
        if (ICountLoad++ == 2) {
            m_services.ui.closeWait();
            ICountLoad = 0;
            bMostrarAboutChromiu = false;
        } else {
            bMostrarAboutChromiu = true;
        }
        FLoaded = true;
        m_view.stopWatchdog();
    }
    FAntesDoErro = false;
    TrimAppMemorySize();
}

void ConfigurationWorkflow::tmrPageLoadedTimer()
{
    m_view.stopWatchdog();
    if (FLoaded || !m_browser)
        return;
    FAntesDoErro = false;
    m_browser->showHtml(errorPlaceholderHtml(), placeholderAddress());
    // The error page is the end of the wait: the pop-up would hide it.
    m_services.ui.closeWait();
    bMostrarAboutChromiu = false;
}

void ConfigurationWorkflow::btnConfiguracaoRecarregarClick()
{
    if (m_browser)
        m_browser->reload();
    m_services.traceLine(u"page reloaded"_s);
}

template <class Download>
std::optional<bool> ConfigurationWorkflow::downloadThroughLinks(TCentral *central,
                                                                Download download)
{
    std::optional<bool> result;
    const int user = m_services.session.login.Id_Usuario;
    for (const Tusercentrallocal *link : central->user_central_local_ref) {
        if (link->user_id == user && link->central_id == central->id && link->local_id == 1)
            result = download(link->id, central);
    }
    return result;
}

void ConfigurationWorkflow::btnConfiguracaoVoltarClick(bool timedWait)
{
    UserInteraction &ui = m_services.ui;
    if (timedWait)
        ui.showWaitTimed(MSG_COMUNICANDO, kDownloadWaitMs);
    else
        ui.showWait(MSG_COMUNICANDO);
    bool downloaded = false;
    if (TCentral *central = m_services.session.current_central) {
        const auto download = [this](int ucl, TCentral *c) {
            return m_downloads.makeCentralVoltarConfiguracoes(ucl, c);
        };
        downloaded = downloadThroughLinks(central, download).value_or(false);
    }
    ui.closeWait();
    if (!downloaded)
        return;
    if (m_services.state.VersaoFull)
        m_view.backToDevices();
    else
        m_view.backToCentrals();
}

void ConfigurationWorkflow::btnConfiguracaoAvancarClick()
{
    UserInteraction &ui = m_services.ui;
    ui.showWaitTimed(MSG_COMUNICANDO, kDownloadWaitMs);
    m_services.traceLine(u"going to send settings"_s);
    bool downloaded = false;
    bool anyToSend = false;
    if (TBancoDados *db = m_services.session.current_bancodados()) {
        const auto toSend =
            std::count_if(db->lcentrais.begin(), db->lcentrais.end(),
                          [](const TCentral *c) { return c->enviar_configuracoes; });
        const auto download = [this](int ucl, TCentral *c) {
            return m_downloads.makeCentral(ucl, c);
        };
        int position = 0;
        for (TCentral *central : db->lcentrais) {
            if (!central->enviar_configuracoes)
                continue;
            // With several centrals the wait pop-up says which one of them is coming in.
            ++position;
            if (toSend > 1)
                m_downloads.setProgressLabel(
                    u"%1 (%2/%3)"_s.arg(central->nome).arg(position).arg(toSend));
            // A central with no link of the user downloads nothing and leaves the result
            // of the others as it is.
            if (const std::optional<bool> result = downloadThroughLinks(central, download))
                downloaded = *result;
            anyToSend = anyToSend || central->ativo;
        }
        m_downloads.setProgressLabel({});
    }
    ui.closeWait();
    if (downloaded) {
        startBackup();
        m_view.goToConclusion();
    }
    emit m_services.session.changes.configurationsReadyToSend(anyToSend);
}

void ConfigurationWorkflow::startBackup()
{
    const TBancoDados *db = m_services.session.current_bancodados();
    if (!db)
        return;
    // A backup that could not be written is told, not lost silently: the user would
    // otherwise count on a file that is not there.
    m_backup.start(*db, m_services.session.login, [this](const BackupResult &result) {
        if (result.written)
            return;
        m_services.traceLine(u"Exception: "_s + result.error);
        m_services.ui.showMessage(MSG_BACKUP_LOCAL_NAO_GRAVADO + u" "_s + result.path + u": "_s +
                                      result.error,
                                  MessageIcon::Error);
    });
}
