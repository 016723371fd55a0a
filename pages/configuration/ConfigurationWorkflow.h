#pragma once

#include "cloud/ServerRegion.h"
#include "pages/PageServices.h"
#include "pages/configuration/EmbeddedBrowser.h"

#include <memory>
#include <optional>

class CentralDownload;
class ConfigurationView;
class LocalBackup;
class TCentral;

// The configuration page: an embedded browser logs the user in to the account's web
// site for the opened central, under a loading page and a watchdog that replaces it by an
// error page when the site does not load. Going back re-reads the opened central from
// the account (the web configuration may have changed it); going on re-reads every
// central marked to receive its configuration and opens the conclusion page.
class ConfigurationWorkflow
{
public:
    // backup writes the local backup after a successful download on "AVANÇAR".
    ConfigurationWorkflow(PageServices services, CentralDownload &downloads, LocalBackup &backup,
                          ConfigurationView &view);
    ~ConfigurationWorkflow();

    // Entering the page: a new browser, the loading page, then the site's login request.
    void AcessaConfiguracao();
    // Every page change: the browser is closed.
    void destroyBrowser();
    bool hasBrowser() const { return m_browser != nullptr; }

    // Browser events and the watchdog's timeout.
    void ChromiumLoadStart();
    void ChromiumLoadEnd(const QUrl &address, bool ok);
    void tmrPageLoadedTimer();

    // "RECARREGAR".
    void btnConfiguracaoRecarregarClick();

    // A real page of the site has finished loading.
    bool FLoaded = false;
    // A load is in progress that the watchdog supervises.
    bool FAntesDoErro = false;
    // Site pages loaded since the wait pop-up was shown; it closes on the third. Kept
    // across visits of the page.
    int ICountLoad = 0;
    // The wait pop-up is expected to be showing.
    bool bMostrarAboutChromiu = false;

    // "VOLTAR" (timed wait pop-up) and "INÍCIO" (wait pop-up without a timer).
    void btnConfiguracaoVoltarClick(bool timedWait = true);
    // "AVANÇAR".
    void btnConfiguracaoAvancarClick();

private:
    // Downloads the central through each of its links of the logged-in user (local 1);
    // the result of the last one, none when the central has no such link.
    template <class Download>
    std::optional<bool> downloadThroughLinks(TCentral *central, Download download);
    // Writes the local backup of the account database in the background; a failed write
    // is reported on the page when it ends.
    void startBackup();

    PageServices m_services;
    CentralDownload &m_downloads;
    LocalBackup &m_backup;
    ConfigurationView &m_view;

    std::unique_ptr<EmbeddedBrowser> m_browser;
};
