/*
 * Registers the "centrals" command of kivoctl, whose only subcommand, attach, drives the centrals
 * page workflow without a screen. A logged-in PageSession supplies HeadlessPages and
 * ServiceCentralsCloud, and CentralsWorkflow is built over them with a view whose every hook does
 * nothing. Each centralAnswered signal from the page link is routed to add_New_Central while
 * events run for the --wait period. After that, the workflow's centrals are printed as JSON
 * together with its firmware flag.
 */
#include "model/EstruturaDeDados.h"
#include "pages/centrals/CentralsView.h"
#include "pages/centrals/CentralsWorkflow.h"
#include "pages/centrals/ServiceCentralsCloud.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/HeadlessPages.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/PageJson.h"
#include "tools/kivoctl/PageSession.h"
#include "tools/kivoctl/TerminalInteraction.h"

using namespace Qt::StringLiterals;

namespace {

// kivoctl shows no tiles and stays where it is.
class NoCentralsView final : public CentralsView
{
public:
    void destroyTiles() override {}
    void makeScrollBoxCentrais() override {}
    void scheduleTilesRebuild() override {}
    void openDevicesPage() override {}
    void openConfigurationPage() override {}
    QString caption() const override { return {}; }
    void setCaption(const QString &) override {}
};

// Logs in, runs one discovery pass and handles every answer as the centrals page does in
// full mode: known centrals are marked found, new ones attached to the account with their
// default devices and uploaded. Prints the account's centrals.
int attach(CommandContext &context)
{
    bool ok = false;
    // The wait defaults to 3000 ms. A non-number or a negative value stops the command before any
    // login is tried.
    const int wait = context.option(u"--wait"_s, u"3000"_s).toInt(&ok);
    if (!ok || wait < 0)
        throw CommandError("--wait wants milliseconds");

    const std::unique_ptr<PageSession> account = PageSession::login(context);
    HeadlessPages pages(context, *account);
    TerminalInteraction ui;
    ServiceCentralsCloud cloud(account->downloads(), account->firmwareClient(), account->session(),
                               ui);
    NoCentralsView view;
    CentralsWorkflow workflow(pages.services(), view, cloud);
    // The connection is made before reconhecer_central starts discovery, so no answer arriving
    // during runEventsFor is missed. The link is the context object, so the lambda is dropped
    // together with it.
    QObject::connect(
        &pages.link(), &CentralLink::centralAnswered, &pages.link(),
        [&workflow](const QString &mac, const QString &ip, const QString &versao,
                    const QString &nome) { workflow.add_New_Central(mac, ip, versao, nome); });
    workflow.reconhecer_central();
    runEventsFor(wait);

    nlohmann::ordered_json centrals = nlohmann::ordered_json::array();
    for (const TCentral *central : workflow.centralsForTiles())
        centrals.push_back(centralJson(*central));
    // bExisteFirmwareNovo is read as it stands after the wait, once every answer received in time
    // has been handled.
    printJson({{"centrals", centrals}, {"firmware_available", workflow.bExisteFirmwareNovo}});
    return 0;
}

int centrals(CommandContext &context)
{
    // Only "attach" is accepted. It is removed from args before attach reads its options, and
    // anything else, including no arguments at all, ends in the usage error.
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
