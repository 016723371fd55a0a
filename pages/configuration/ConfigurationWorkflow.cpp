#include "pages/configuration/ConfigurationWorkflow.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "cloud/CentralDownload.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/configuration/ConfigurationView.h"

using namespace Qt::StringLiterals;

namespace {

// The wait pop-up stays up until the downloads close it.
constexpr int kDownloadWaitMs = 1000000;

} // namespace

ConfigurationWorkflow::ConfigurationWorkflow(PageServices services, CentralDownload &downloads,
                                             ConfigurationView &view)
    : m_services(std::move(services)), m_downloads(downloads), m_view(view)
{}

template <class Download>
bool ConfigurationWorkflow::downloadThroughLinks(TCentral *central, Download download)
{
    bool result = false;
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
        downloaded = downloadThroughLinks(central, [this](int ucl, TCentral *c) {
            return m_downloads.makeCentralVoltarConfiguracoes(ucl, c);
        });
    }
    ui.closeWait();
    if (!downloaded)
        return;
    if (m_services.state.settings.VersaoFull)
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
        for (TCentral *central : db->lcentrais) {
            if (!central->enviar_configuracoes)
                continue;
            downloaded = downloadThroughLinks(
                central, [this](int ucl, TCentral *c) { return m_downloads.makeCentral(ucl, c); });
            anyToSend = anyToSend || central->ativo;
        }
    }
    ui.closeWait();
    if (downloaded)
        m_view.goToConclusion();
    m_view.setSendButtonVisible(anyToSend);
}
