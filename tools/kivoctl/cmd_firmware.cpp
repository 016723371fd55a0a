/*
 * Implements "firmware check" and "firmware update" over a logged-in account. FirmwareSession logs
 * in, builds the headless pages and the firmware service, and marks the account's centrals that
 * answer discovery; both subcommands start by building one. check prints the outdated centrals
 * that FirmwareBatch reports. update picks its targets and can send the RF table first. It then
 * runs the batch, following its centralStarted, progress and finished signals to drive one
 * progress bar per central, and prints each outcome. The exit status is 1 when any outcome failed.
 */
#include "model/EstruturaDeDados.h"
#include "pages/firmware/FirmwareBatch.h"
#include "pages/firmware/FirmwareUpdateWorkflow.h"
#include "pages/firmware/ServiceFirmwareCloud.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/HeadlessPages.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/PageSession.h"
#include "tools/kivoctl/Progress.h"

#include <QFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

int waitOption(const CommandContext &context)
{
    bool ok = false;
    const int ms = context.option(u"--wait"_s, u"3000"_s).toInt(&ok);
    if (!ok || ms < 0)
        throw CommandError("--wait wants milliseconds");
    return ms;
}

// The logged-in account, the LAN side and the firmware service; the account's centrals
// that answer the discovery are marked found, with their address and version.
struct FirmwareSession
{
    // Members are destroyed in reverse order, so cloud and pages, which are built from account, go
    // before it.
    std::unique_ptr<PageSession> account;
    std::unique_ptr<HeadlessPages> pages;
    std::unique_ptr<ServiceFirmwareCloud> cloud;

    explicit FirmwareSession(CommandContext &context)
    {
        account = PageSession::login(context);
        pages = std::make_unique<HeadlessPages>(context, *account);
        cloud = std::make_unique<ServiceFirmwareCloud>(
            account->firmwareClient(), account->session(), account->settings().sistema, nullptr);
        TBancoDados *db = &account->database();
        // Matching by mac is exact here. Every central with that mac gets the address, the
        // answered version and ativo set.
        QObject::connect(
            &pages->link(), &CentralLink::centralAnswered, &pages->link(),
            [db](const QString &mac, const QString &ip, const QString &versao, const QString &) {
                for (TCentral *central : db->lcentrais) {
                    if (central->mac != mac)
                        continue;
                    central->IP = ip;
                    central->versao_firmware = versao;
                    central->ativo = true;
                }
            });
        // Discovery runs inside the constructor, so the centrals' flags and addresses are settled
        // before any caller reads them.
        pages->link().findCentrals();
        runEventsFor(waitOption(context));
    }

    nlohmann::ordered_json describe(const TCentral &central) const
    {
        return {{"mac", toStd(central.mac)},
                {"nome", toStd(central.nome)},
                {"ip", toStd(central.IP)},
                {"versao_firmware", toStd(central.versao_firmware)}};
    }
};

int check(CommandContext &context)
{
    FirmwareSession s(context);
    SleepingPacer pacer;
    FirmwareBatch batch(s.pages->services(), *s.cloud, pacer);
    nlohmann::ordered_json outdated = nlohmann::ordered_json::array();
    for (TCentral *central : batch.outdatedCentrals())
        outdated.push_back(s.describe(*central));
    printJson({{"outdated", outdated}});
    return 0;
}

// Sends the RF table to the central through its next configuration connection and waits
// until it has gone out.
void sendRfTable(FirmwareSession &s, FirmwareUpdateWorkflow &workflow, TCentral *central)
{
    QString tabela;
    if (!s.cloud->tabelaRX(tabela))
        throw CommandError("the firmware service has no RF table");
    if (!workflow.processaTabelaRX(central, tabela))
        throw CommandError("the RF table cannot be converted");
    // step reaching -1 is taken as the table having gone out. This wait is fixed at 15 s and does
    // not use --wait.
    runEventsFor(15000, [central] { return central->step == -1; });
    if (central->step != -1)
        throw CommandError(toStd(u"the RF table did not reach "_s + central->mac));
    PageSession::trace(u"RF table sent to "_s + central->mac);
}

int update(CommandContext &context)
{
    const QString mac = context.option(u"--central"_s);
    const bool all = context.flag(u"--all-outdated"_s);
    // Exactly one of the two options must be given; giving both or neither fails.
    if (mac.isEmpty() == !all)
        throw CommandError("give either --central MAC or --all-outdated");
    std::optional<QString> image;
    if (const QString path = context.option(u"--image"_s); !path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw CommandError(toStd(u"cannot read "_s + path + u": "_s + file.errorString()));
        // fromLatin1 keeps each byte of the file as one character.
        image = QString::fromLatin1(file.readAll());
    }
    FirmwareSession s(context);
    if (image)
        s.cloud->setLocalImage(*image, all);

    SleepingPacer senderPacer;
    FirmwareBatch batch(s.pages->services(), *s.cloud, senderPacer);
    QList<TCentral *> targets;
    if (all) {
        targets = batch.outdatedCentrals();
    } else {
        TCentral &central = requireCentral(s.account->database(), mac);
        // ativo is checked after the discovery that FirmwareSession ran, so a central that did not
        // answer in time is refused here.
        if (!central.ativo)
            throw CommandError("the central did not answer on the LAN");
        targets.append(&central);
    }

    // RF tables go out to every target before any firmware update starts.
    if (context.flag(u"--rf-table"_s)) {
        // The workflow queues the table on the link, whose delivery sends it to each
        // central as it connects.
        FirmwareUpdateWorkflow workflow(s.pages->services(), *s.cloud, s.pages->rfTables());
        for (TCentral *central : targets)
            sendRfTable(s, workflow, central);
    }

    std::unique_ptr<ProgressReporter> progress;
    QObject::connect(&batch, &FirmwareBatch::centralStarted, &batch,
                     [&progress](TCentral *central, int, int, int lines) {
                         // Each new central replaces the previous bar. The reset destroys the old
                         // bar before the new one is made.
                         progress.reset();
                         progress = std::make_unique<ProgressReporter>(
                             toStd(u"firmware "_s + central->mac), lines);
                     });
    QObject::connect(&batch, &FirmwareBatch::progress, &batch,
                     [&progress](TCentral *, int position, int, int) {
                         if (progress)
                             progress->step(std::to_string(position));
                     });
    bool finished = false;
    QObject::connect(&batch, &FirmwareBatch::finished, &batch,
                     [&finished, &progress](const QList<FirmwareBatch::Outcome> &) {
                         if (progress)
                             progress->finish();
                         finished = true;
                     });
    batch.run(targets);
    // The batch advances through the event loop, in 100 ms slices repeated until finished, with no
    // overall time limit.
    while (!finished)
        runEventsFor(100, [&finished] { return finished; });

    nlohmann::ordered_json centrals = nlohmann::ordered_json::array();
    int failed = 0;
    for (const FirmwareBatch::Outcome &o : batch.outcomes()) {
        nlohmann::ordered_json entry = s.describe(*o.central);
        entry["result"] = toStd(FirmwareBatch::resultName(o.result));
        if (!o.reason.isEmpty())
            entry["reason"] = toStd(o.reason);
        centrals.push_back(entry);
        // Only Failed outcomes count toward the failure total; any other result leaves the exit
        // status at 0.
        failed += o.result == FirmwareBatch::Failed;
    }
    printJson({{"centrals", centrals}});
    return failed == 0 ? 0 : 1;
}

int firmware(CommandContext &context)
{
    // value(0) is empty when no subcommand is given, which falls through to the usage error.
    const QString sub = context.args.value(0);
    if (sub == u"check"_s)
        return check(context);
    if (sub == u"update"_s)
        return update(context);
    throw CommandError("usage: firmware check|update --user U --password P "
                       "[--central MAC | --all-outdated] [--image FILE] [--rf-table]");
}

} // namespace

KIVOCTL_COMMAND("firmware",
                "check|update --user U --password P [--central MAC | --all-outdated] "
                "[--image FILE] [--rf-table] [--wait MS]: the centrals on the LAN with a newer "
                "firmware, or their update one after another (stopping at the first failure), "
                "as JSON",
                firmware);
