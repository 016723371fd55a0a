/*
 * Runs the "replace" command, which replaces a central, a device or a radio channel's equipment
 * and prints the outcome as JSON. Each subcommand first finds the record it works on and throws
 * CommandError if it is absent. It then drives one of the replacement workflows and pumps Qt
 * events with runEventsFor until a signal sets a local flag or the wait ends. For a central, a
 * discovery pass updates the old record when its MAC answers. For a device, the workflow waits for
 * the new device to announce itself. If the terminal view was handed an IR blaster, its codes are
 * re-sent before the central is uploaded.
 */
#include "app/Messages.h"
#include "app/Pacer.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/ir/IrCodeExchange.h"
#include "pages/replacement/CentralReplacement.h"
#include "pages/replacement/DeviceReplacement.h"
#include "pages/replacement/ExchangeIrCodeStore.h"
#include "pages/replacement/IrResendRunner.h"
#include "pages/replacement/KeypadTableSource.h"
#include "pages/replacement/RadioChannelReplacement.h"
#include "pages/replacement/ReplacementView.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/OpenedCentral.h"

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// Only the central's id, name, MAC and firmware version go into the output; the QStrings are
// converted with toStd.
nlohmann::ordered_json centralJson(const TCentral &central)
{
    return {{"id", central.id},
            {"nome", toStd(central.nome)},
            {"mac", toStd(central.mac)},
            {"versao_firmware", toStd(central.versao_firmware)}};
}

// Needs both --old and --new. Logs in and looks up both centrals in the account's database. Runs
// CentralReplacement from the old record to the chosen one, then prints the old record as it
// stands afterwards, the chosen central under "deleted", and whether discovery saw the replaced
// central.
int replaceCentral(CommandContext &context)
{
    const QString oldMac = context.option(u"--old"_s);
    const QString newMac = context.option(u"--new"_s);
    if (oldMac.isEmpty() || newMac.isEmpty())
        throw CommandError("--old MAC and --new MAC are required");
    auto account = PageSession::login(context);
    TCentral &old = requireCentral(account->database(), oldMac);
    TCentral &chosen = requireCentral(account->database(), newMac);
    // Copied before the replacement runs, so the output reports this id under "deleted" without
    // reading the chosen record afterwards.
    const int deletedId = chosen.id;
    HeadlessPages pages(context, *account);

    // After the replacement a discovery pass finds the replaced record's new hardware.
    bool found = false;
    // The lambda keeps a pointer rather than a copy of the MAC. It reads target->mac only when
    // each answer arrives, so it matches whatever MAC the old record holds by the time discovery
    // runs.
    TCentral *target = &old;
    QObject::connect(&pages.link(), &CentralLink::centralAnswered, &pages.link(),
                     [&found, target](const QString &mac, const QString &ip, const QString &versao,
                                      const QString &) {
                         // Answers from every other central are ignored. Only an answer for the
                         // target fills in its IP and firmware, marks it active and sets found.
                         if (mac != target->mac)
                             return;
                         target->IP = ip;
                         target->versao_firmware = versao;
                         target->ativo = true;
                         found = true;
                     });
    // This callback is the discovery step handed to CentralReplacement. It starts a search and
    // pumps events for at most 3000 ms, stopping early once the connected lambda sets found.
    CentralReplacement replacement(pages.services(), &old, [&] {
        pages.link().findCentrals();
        runEventsFor(3000, [&found] { return found; });
    });
    // A chosen central that the replacement does not offer as a candidate is refused before
    // anything is changed.
    if (!replacement.candidates().contains(&chosen))
        throw CommandError("the new central must be another live central of the account");
    const bool replaced = replacement.substituir(&chosen);
    // fechar is called whatever substituir returned, before the failure is reported.
    replacement.fechar();
    if (!replaced)
        throw CommandError("the central was not replaced: the upload failed");
    // found stays false when no answer came within the 3000 ms wait. That is reported in the JSON
    // rather than treated as an error.
    printJson({{"central", centralJson(old)},
               {"deleted", {{"id", deletedId}, {"mac", toStd(newMac)}}},
               {"found", found}});
    return 0;
}

// kivoctl shows no dialogs: the replacement's windows become progress lines on stderr.
class TerminalReplacementView final : public ReplacementView
{
public:
    void showReplacementWait() override
    {
        std::cerr << "kivoctl: waiting for the new device to announce itself\n";
    }
    void closeReplacementWait() override {}
    // The maximum is stored so that each later setProgress prints a step against it, e.g.
    // setProgress(3) after showProgress(12) prints "kivoctl: replace: 3/12".
    void showProgress(int max) override { total = max; }
    void setProgress(int value) override
    {
        std::cerr << "kivoctl: replace: " << value << "/" << total << "\n";
    }
    void closeProgress() override {}
    // The items are only kept. Nothing is printed for them here.
    void showIrErrorList(const QList<IrResendItem> &items) override { failed = items; }
    // kivoctl re-sends after the replacement, within the same command.
    bool irResendRunning() const override { return false; }
    // The blaster is only recorded. replaceDevice checks resend after the workflow and runs the IR
    // re-send itself.
    void startIrResend(Tiavs *blaster) override { resend = blaster; }

    // Stays 0 until showProgress is called. It is also reported as the "codes" count of the IR
    // re-send.
    int total = 0;
    QList<IrResendItem> failed;
    Tiavs *resend = nullptr;
};

// Replaces the device at the --device address on the opened central with whichever device
// announces itself within --wait ms (20000 by default). If that hands the view an IR blaster, the
// blaster's codes are re-sent first. The central is then uploaded and the device, its loads and
// the IR outcome are printed.
int replaceDevice(CommandContext &context)
{
    const int mac = intOptionAtLeast(context, u"--device"_s, -1, 0);
    const int waitMs = intOptionAtLeast(context, u"--wait"_s, 20000, 0);
    OpenedCentral opened(context);
    TDispositivos *target = nullptr;
    // Devices with a negative id are skipped, and when several match the address, the last one in
    // the list wins.
    for (TDispositivos *device : opened.central->ldispositivos) {
        if (device->id >= 0 && device->mac == mac)
            target = device;
    }
    if (!target)
        throw CommandError(toStd(u"no device at address "_s + QString::number(mac)));

    PageServices services = opened.pages->services();
    TerminalReplacementView view;
    ServiceKeypadTable keypads(opened.account->accountClient());
    DeviceReplacement workflow(services, view, keypads);
    bool announced = false;
    bool replaced = false;
    // Only the first announcement matters for the wait. runEventsFor stops once announced is set,
    // and replaced holds the workflow's answer for that device.
    QObject::connect(&services.link, &CentralLink::replacementDeviceRegistered, &services.link,
                     [&](int tipo, int newMac, int versao) {
                         announced = true;
                         replaced = workflow.SubstituirDispositivos(tipo, newMac, versao);
                     });
    // Read before the workflow runs, so the error message names the type the device had when the
    // command started.
    const int oldTipo = target->tipo;
    workflow.pmiSubstituirdispositivoClick(target);
    runEventsFor(waitMs, [&announced] { return announced; });
    // Replacement mode is switched off on every path after the wait, before either error below is
    // thrown.
    services.link.setSubstituicao(false);
    if (!announced)
        throw CommandError("no device announced itself: nothing was replaced");
    if (!replaced)
        throw CommandError(toStd(u"a device of type "_s + QString::number(oldTipo) +
                                 u" cannot be replaced: nothing was replaced"_s));

    // Stays JSON null in the output when the workflow started no IR re-send.
    nlohmann::ordered_json ir = nullptr;
    if (view.resend) {
        IrCodeExchange exchange(services);
        // The store's callbacks need the runner, and the runner needs the store. The pointer is
        // therefore filled in only after the runner exists, and the callbacks must not fire before
        // that assignment.
        IrResendRunner *runnerPtr = nullptr;
        ExchangeIrCodeStore store(
            exchange, [&runnerPtr](int r) { runnerPtr->respostaIR(r); },
            [&runnerPtr] { runnerPtr->storeSent(); });
        SleepingPacer workerPacer;
        IrResendRunner runner(services, view, store, workerPacer);
        runnerPtr = &runner;
        runner.answerTimeoutMs =
            intOptionAtLeast(context, u"--answer-timeout"_s, runner.answerTimeoutMs, 1);
        bool finished = false;
        QObject::connect(&runner, &IrResendRunner::finished, [&finished] { finished = true; });
        runner.start(view.resend);
        // The wait is capped at 24 hours. It normally ends when the runner emits finished.
        runEventsFor(24 * 3600 * 1000, [&finished] { return finished; });
        nlohmann::ordered_json notMigrated = nlohmann::ordered_json::array();
        // The channels whose codes still failed after the re-send are listed under "not_migrated".
        for (const IrResendItem &item : runner.lastFailed)
            notMigrated.push_back({{"canal", toStd(item.canal)}, {"nome", toStd(item.nome)}});
        ir = {{"blaster", view.resend->mac},
              {"codes", view.total},
              {"not_migrated", notMigrated},
              {"log", toStd(runner.lastLogFile)}};
    }
    // The upload happens only after the IR re-send has finished or the wait has run out.
    opened.upload();

    nlohmann::ordered_json loads = nlohmann::ordered_json::array();
    // The loads are read from the device record after the replacement and upload.
    for (const TCargas *load : target->lcargas)
        loads.push_back({{"id", load->id}, {"mac", load->mac}, {"nome", toStd(load->nome)}});
    printJson({{"central", toStd(opened.central->mac)},
               {"device",
                {{"id", target->id},
                 {"tipo", target->tipo},
                 {"mac", target->mac},
                 {"versao", toStd(target->versao)},
                 {"nome", toStd(target->nome)}}},
               {"old_mac", mac},
               {"loads", loads},
               {"ir", ir}});
    return 0;
}

// Finds the load with the --channel number on the device of tipo 10 at address 1. Live records
// only are considered and the last match wins. It then runs the radio wizard on that load.
int replaceRadio(CommandContext &context)
{
    const int canal = intOptionAtLeast(context, u"--channel"_s, 0, 1);
    OpenedCentral opened(context);
    TCargas *channel = nullptr;
    for (TDispositivos *device : opened.central->ldispositivos) {
        if (device->id < 0 || device->tipo != 10 || device->mac != 1)
            continue;
        for (TCargas *load : device->lcargas) {
            if (load->id >= 0 && load->canal == canal)
                channel = load;
        }
    }
    if (!channel)
        throw CommandError(toStd(u"no radio channel "_s + QString::number(canal)));
    RadioChannelReplacement wizard(opened.pages->services(), channel);
    // The wizard steps run in this order: unpair, movement test, then pair. The printed channel
    // fields are read after all three.
    wizard.unpairOk();
    wizard.runMovementTest();
    wizard.pairOk();
    printJson({{"central", toStd(opened.central->mac)},
               {"channel",
                {{"id", channel->id},
                 {"canal", channel->canal},
                 {"nome", toStd(channel->nome)},
                 {"tipo_equipamento_mvx", channel->tipo_equipamento_mvx}}}});
    return 0;
}

int replace(CommandContext &context)
{
    // The subcommand name is taken off the arguments, so the subcommands see only their options.
    const QString sub = context.args.isEmpty() ? QString() : context.args.takeFirst();
    if (sub == u"central"_s)
        return replaceCentral(context);
    if (sub == u"device"_s)
        return replaceDevice(context);
    if (sub == u"radio"_s)
        return replaceRadio(context);
    throw CommandError("usage: replace central|device|radio --user U --password P [...]");
}

} // namespace

KIVOCTL_COMMAND("replace",
                "central|device|radio --user U --password P [--old MAC --new MAC] "
                "[--central MAC --device ADDR [--wait MS]] [--central MAC --channel N]: replaces "
                "a central by another of the account, a device by the one that announces itself "
                "(an IR blaster's codes are sent again), or a radio channel's equipment, and "
                "prints the result as JSON",
                replace);
