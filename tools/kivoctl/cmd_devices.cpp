#include "app/Pacer.h"
#include "cloud/CentralDownload.h"
#include "cloud/CentralSweep.h"
#include "cloud/LoginSession.h"
#include "cloud/RecordAccess.h"
#include "lan/CentralAnswerView.h"
#include "lan/MainWindowLan.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "pages/DevicesWorkflow.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/PageJson.h"
#include "tools/kivoctl/PageSession.h"
#include "tools/kivoctl/TerminalInteraction.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kDeviceWaitMs = 20000;

// The registration messages of the LAN link reach the devices workflow.
class RegistrationView final : public CentralAnswerView
{
public:
    explicit RegistrationView(DevicesWorkflow &workflow) : m_workflow(workflow) {}
    bool deviceWaitDialogOpen() const override { return m_workflow.reconheceuDispositivo; }
    void addNewDispositivo(int ID, const QString &V, int MAC) override
    {
        m_workflow.registrationReceived(ID, V, MAC);
    }

private:
    DevicesWorkflow &m_workflow;
};

// Logs in, finds the central on the LAN, downloads its devices, then asks it for a
// device registration COUNT times, each waiting up to 20 s for a device to announce
// itself; the new devices are created from their models, uploaded with the sweep and
// printed.
int registerDevices(CommandContext &context)
{
    const QString mac = context.option(u"--central"_s);
    if (mac.isEmpty())
        throw CommandError("--central MAC is required");
    bool ok = false;
    const int count = context.option(u"--count"_s, u"1"_s).toInt(&ok);
    if (!ok || count < 1)
        throw CommandError("--count wants a positive number");

    const std::unique_ptr<PageSession> account = PageSession::login(context);
    TCentral *central = &requireCentral(account->database(), mac);

    TerminalInteraction ui;
    SleepingPacer pacer;
    TMainKivo kivo(lanEndpoints(context), ui);
    if (!kivo.listenerOpen())
        throw CommandError(
            toStd(u"cannot listen on UDP port %1: %2"_s.arg(kivo.endpoints().listenPort)
                      .arg(kivo.listenerError())));
    QObject::connect(&kivo, &TMainKivo::centralAnswered,
                     [central](const QString &answerMac, const QString &ip, const QString &versao,
                               const QString &) {
                         if (answerMac != central->mac)
                             return;
                         central->IP = ip;
                         central->versao_firmware = versao;
                         central->ativo = true;
                     });
    kivo.FindUDPMessage();
    runEventsFor(3000, [central] { return central->ativo; });
    if (!central->ativo)
        throw CommandError("the central did not answer on the LAN");

    const int link = userCentralLocalId(*central, account->session().Id_Usuario);
    if (!account->downloads().makeCentralLogin(link, central, central))
        throw CommandError("the central's configuration could not be downloaded");

    PageContext page(ui, pacer, account->sync());
    page.trace = &PageSession::trace;
    page.software_type = account->settings().sistema;
    page.VersaoFull = true;

    MainWindowLan lan(kivo);
    lan.current_bancodados = &account->database();
    lan.current_central = central;
    kivo.setConnectionHost(&lan);

    bool registered = false;
    DevicesWorkflow::Hooks hooks;
    hooks.sendToCentral = [&kivo](const QString &command, const QString &ip) {
        kivo.DirectUDPIPMessage(command, ip);
    };
    hooks.SolicitaConexao = [&lan](TCentral *c) {
        lan.SolicitaConexao(c);
        return true;
    };
    hooks.substituicao = [&kivo] { return kivo.bSubstituicao; };
    hooks.setSubstituicao = [&kivo](bool on) { kivo.bSubstituicao = on; };
    hooks.showDeviceWaitDialog = [&registered] {
        registered = false;
        runEventsFor(kDeviceWaitMs, [&registered] { return registered; });
        return registered;
    };
    hooks.closeDeviceWaitDialog = [&registered] { registered = true; };
    DevicesWorkflow workflow(page, hooks);
    workflow.current_bancodados = &account->database();
    workflow.current_central = central;
    RegistrationView view(workflow);
    lan.setView(&view);

    QList<TDispositivos *> created;
    for (int i = 0; i < count; ++i) {
        workflow.dispositivoReconhecimento = nullptr;
        workflow.AdicionarDispositivosClick();
        if (workflow.dispositivoReconhecimento)
            created.append(workflow.dispositivoReconhecimento);
    }
    if (created.isEmpty())
        throw CommandError("no device registered within 20 s");

    CentralSweep sweep(account->sync(), RecordAccess(), &PageSession::trace,
                       CentralSweep::Texts::SyncAll);
    if (const auto failure = sweep.run(central))
        throw CommandError(toStd(u"upload failed: "_s + failure->message));

    nlohmann::ordered_json devices = nlohmann::ordered_json::array();
    for (const TDispositivos *device : created)
        devices.push_back(deviceJson(*device));
    printJson({{"central", toStd(central->mac)}, {"devices", devices}});
    return 0;
}

int devices(CommandContext &context)
{
    if (!context.args.isEmpty() && context.args.first() == u"register"_s) {
        context.args.removeFirst();
        return registerDevices(context);
    }
    throw CommandError("usage: devices register --user U --password P --central MAC [--count N]");
}

} // namespace

KIVOCTL_COMMAND("devices",
                "register --user U --password P --central MAC [--count N]: register devices "
                "that announce themselves at a central and upload them",
                devices);
