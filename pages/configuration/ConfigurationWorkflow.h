#pragma once

#include "pages/PageServices.h"

class CentralDownload;
class ConfigurationView;
class TCentral;

// The buttons of the configuration page: going back re-reads the opened central from
// the account (the web configuration may have changed it); going on re-reads every
// central marked to receive its configuration and opens the conclusion page.
class ConfigurationWorkflow
{
public:
    ConfigurationWorkflow(PageServices services, CentralDownload &downloads,
                          ConfigurationView &view);

    // "VOLTAR" (timed wait pop-up) and "INÍCIO" (wait pop-up without a timer).
    void btnConfiguracaoVoltarClick(bool timedWait = true);
    // "AVANÇAR".
    void btnConfiguracaoAvancarClick();

private:
    // Downloads the central through each of its links of the logged-in user (local 1);
    // the result of the last one, false when there is none.
    template <class Download>
    bool downloadThroughLinks(TCentral *central, Download download);

    PageServices m_services;
    CentralDownload &m_downloads;
    ConfigurationView &m_view;
};
