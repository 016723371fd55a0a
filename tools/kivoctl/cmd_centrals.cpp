#include "app/Pacer.h"
#include "cloud/LoginSession.h"
#include "firmware/FirmwareCelora.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "pages/CentralsWorkflow.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/PageJson.h"
#include "tools/kivoctl/PageSession.h"
#include "tools/kivoctl/TerminalInteraction.h"

using namespace Qt::StringLiterals;

namespace {

// Logs in, runs one discovery pass and handles every answer as the centrals page does in
// full mode: known centrals are marked found, new ones attached to the account with their
// default devices and uploaded. Prints the account's centrals.
int attach(CommandContext &context)
{
    bool ok = false;
    const int wait = context.option(u"--wait"_s, u"3000"_s).toInt(&ok);
    if (!ok || wait < 0)
        throw CommandError("--wait wants milliseconds");

    const std::unique_ptr<PageSession> account = PageSession::login(context);
    TerminalInteraction ui;
    SleepingPacer pacer;
    TMainKivo kivo(lanEndpoints(context), ui);
    if (!kivo.listenerOpen())
        throw CommandError(
            toStd(u"cannot listen on UDP port %1: %2"_s.arg(kivo.endpoints().listenPort)
                      .arg(kivo.listenerError())));

    PageContext page(ui, pacer, account->sync());
    page.trace = &PageSession::trace;
    page.software_type = account->settings().sistema;
    page.VersaoFull = true;
    page.use_pre_wizard_mvx = account->settings().use_pre_wizard_mvx;
    page.alfa_atualiza_ordem_central = account->parametros().alfa_atualiza_ordem_central;

    CentralsWorkflow::Hooks hooks;
    hooks.sendDiscovery = [&kivo] { kivo.FindUDPMessage(); };
    hooks.firmwareCheck = [&](const QString &mac, int minor, int major, int produto,
                              const QString &ip) {
        QStringList image;
        return FirmwareCelora(mac, minor, major, produto, ip, account->session().Nome_Usuario,
                              account->firmware(), image, ui);
    };
    CentralsWorkflow workflow(page, hooks);
    workflow.loggedIn(&account->database(), account->session().Id_Usuario,
                      account->session().Nome_Usuario);

    // Answers are handled once the datagram's own handling has returned.
    QObject::connect(
        &kivo, &TMainKivo::centralAnswered, &kivo,
        [&](const QString &mac, const QString &ip, const QString &versao, const QString &nome) {
            workflow.add_New_Central(mac, ip, versao, nome);
        },
        Qt::QueuedConnection);
    workflow.reconhecer_central();
    runEventsFor(wait);

    nlohmann::ordered_json centrals = nlohmann::ordered_json::array();
    for (const TCentral *central : workflow.centralsForTiles())
        centrals.push_back(centralJson(*central));
    printJson({{"centrals", centrals}, {"firmware_available", workflow.bExisteFirmwareNovo}});
    return 0;
}

int centrals(CommandContext &context)
{
    if (!context.args.isEmpty() && context.args.first() == u"attach"_s) {
        context.args.removeFirst();
        return attach(context);
    }
    throw CommandError("usage: centrals attach --user U --password P [--wait MS]");
}

} // namespace

KIVOCTL_COMMAND("centrals",
                "attach --user U --password P [--wait MS]: discover the centrals and attach "
                "new ones to the account",
                centrals);
