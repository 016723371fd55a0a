/*
 * Creates the configuration transfer link from the run settings and the window, and connects the
 * conclusion page's send button to the link's page.
 */
#include "ui/main/ConclusionPageHook.h"

#include "app/RunState.h"
#include "lan/transfer/ConfigurationTransferLink.h"
#include "ui/main/TMainEstrutura.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

std::unique_ptr<ConfigurationTransferLink>
connectConclusionPage(TMainEstrutura &window, RunState &state, Pacer &pacer, TMainKivo &kivo,
                      MainWindowLan &lan, TDispositivos **dispositivoReconhecimento,
                      Pacer *workerPacer)
{
    ConfigurationTransferLink::Settings settings;
    settings.software_type = state.settings.sistema;
    settings.limit_channel_mvx = state.settings.limit_channel_mvx;
    settings.pagePacer = &pacer;
    settings.workerPacer = workerPacer;
    // Captures the window by reference, so the link must not outlive it.
    settings.ActiveControlNil = [&window] { window.ActiveControlNil(); };
    settings.dispositivoReconhecimento = dispositivoReconhecimento;
    auto link = std::make_unique<ConfigurationTransferLink>(kivo, lan, window, settings);

    ConfigurationSendPage *page = &link->page();
    // A window without this button still gets the link, only with no button wiring.
    if (auto *button = window.findChild<QPushButton *>(u"btnConclusaoEnviarConfiguracoes"_s)) {
        // The window leaves the page's own action off until it is given one.
        button->setEnabled(true);
        QObject::connect(button, &QPushButton::clicked, page, [&window, page] {
            // The database is read at click time, so the send uses whichever account database the
            // window holds then.
            page->EnviarConfiguracoesClick(window.current_bancodados);
        });
    }
    return link;
}
