#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/devices/DevicesView.h"
#include "pages/devices/DevicesWorkflow.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/HeadlessPages.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/OpenedCentral.h"
#include "tools/kivoctl/PageJson.h"
#include "tools/kivoctl/Progress.h"

using namespace Qt::StringLiterals;

namespace {

// The device wait dialog as a wait of up to 20 s for a registration; no tiles, no pages.
class WaitingDevicesView final : public DevicesView
{
public:
    DeviceWaitEnd showDeviceWaitDialog() override
    {
        m_registered = false;
        runEventsFor(kDeviceWaitMs, [this] { return m_registered; });
        return m_registered ? DeviceWaitEnd::Registered : DeviceWaitEnd::TimedOut;
    }
    void closeDeviceWaitDialog() override { m_registered = true; }
    void makeScrollBoxDispositivos(bool) override {}
    void openKeypadDialog(TDispositivos *) override {}
    void openRemoteControls(Tiavs *) override {}
    void openRadioMotors(TDispositivos *) override {}

private:
    bool m_registered = false;
};

// Logs in, finds the central on the LAN, downloads its devices, then asks it for a
// device registration COUNT times, each waiting up to 20 s for a device to announce
// itself; the new devices are created from their models, uploaded with the sweep and
// printed.
int registerDevices(CommandContext &context)
{
    bool ok = false;
    const int count = context.option(u"--count"_s, u"1"_s).toInt(&ok);
    if (!ok || count < 1)
        throw CommandError("--count wants a positive number");

    OpenedCentral opened(context);
    HeadlessPages &pages = *opened.pages;
    TCentral *central = opened.central;
    Session &session = opened.account->runSession();
    WaitingDevicesView view;
    DevicesWorkflow workflow(pages.services(), view);
    QObject::connect(&pages.link(), &CentralLink::deviceRegistered, &pages.link(),
                     [&workflow](int tipo, const QString &versao, int address) {
                         workflow.registrationReceived(tipo, versao, address);
                     });

    QList<TDispositivos *> created;
    ProgressReporter progress("devices register", count);
    for (int i = 0; i < count; ++i) {
        session.dispositivoReconhecimento = nullptr;
        workflow.AdicionarDispositivosClick();
        if (session.dispositivoReconhecimento)
            created.append(session.dispositivoReconhecimento);
        progress.step(session.dispositivoReconhecimento ? "registered" : "none within 20 s");
    }
    progress.finish();
    if (created.isEmpty())
        throw CommandError("no device registered within 20 s");

    opened.upload();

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
