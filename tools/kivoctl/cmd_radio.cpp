#include "app/Messages.h"
#include "cloud/CentralDownload.h"
#include "cloud/CentralSweep.h"
#include "cloud/RecordAccess.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/radio/RadioMotorsView.h"
#include "pages/radio/RadioMotorsWorkflow.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/HeadlessPages.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/PageSession.h"

using namespace Qt::StringLiterals;

namespace {

using W = RadioMotorsWorkflow;

// kivoctl shows no tiles.
class NoRadioView final : public RadioMotorsView
{
public:
    void makeScrollBoxCortinas(bool) override {}
};

int intOption(const CommandContext &context, const QString &name, int fallback, int min)
{
    bool ok = false;
    const int value = context.option(name, QString::number(fallback)).toInt(&ok);
    if (!ok || value < min)
        throw CommandError(toStd(name + u" wants a number of at least "_s + QString::number(min)));
    return value;
}

int typeOption(const CommandContext &context)
{
    const QString type = context.option(u"--type"_s, u"curtain"_s);
    if (type == u"curtain"_s)
        return W::Curtain;
    if (type == u"lamp"_s)
        return W::Lamp;
    if (type == u"plug"_s)
        return W::Plug;
    if (type == u"controller"_s)
        return W::Controller;
    throw CommandError("--type wants curtain, lamp, plug or controller");
}

int commandOption(const CommandContext &context)
{
    const QString command = context.option(u"--command"_s);
    if (command == u"up"_s)
        return W::Up;
    if (command == u"down"_s)
        return W::Down;
    if (command == u"stop"_s)
        return W::Stop;
    throw CommandError("--command wants up, down or stop");
}

// The logged-in account with the central found on the LAN, downloaded, and its radio
// transmitter opened as the radio motors page opens it.
struct RadioSession
{
    std::unique_ptr<PageSession> account;
    std::unique_ptr<HeadlessPages> pages;
    TCentral *central = nullptr;
    NoRadioView view;
    std::unique_ptr<W> workflow;

    explicit RadioSession(CommandContext &context)
    {
        const QString mac = context.option(u"--central"_s);
        if (mac.isEmpty())
            throw CommandError("--central MAC is required");
        account = PageSession::login(context);
        central = &requireCentral(account->database(), mac);
        pages = std::make_unique<HeadlessPages>(context, *account);
        TCentral *c = central;
        QObject::connect(&pages->link(), &CentralLink::centralAnswered, &pages->link(),
                         [c](const QString &answerMac, const QString &ip, const QString &versao,
                             const QString &) {
                             if (answerMac != c->mac)
                                 return;
                             c->IP = ip;
                             c->versao_firmware = versao;
                             c->ativo = true;
                         });
        pages->link().findCentrals();
        runEventsFor(3000, [c] { return c->ativo; });
        if (!central->ativo)
            throw CommandError("the central did not answer on the LAN");
        const int link = userCentralLocalId(*central, account->session().Id_Usuario);
        if (!account->downloads().makeCentralLogin(link, central, central))
            throw CommandError("the central's configuration could not be downloaded");

        Session &session = account->runSession();
        session.current_central = central;
        for (TDispositivos *device : central->ldispositivos) {
            if (device->id >= 0 && device->tipo == 10 && device->mac == 1)
                session.current_dispositivo = device;
        }
        if (!session.current_dispositivo)
            throw CommandError("the central has no radio transmitter");
        workflow = std::make_unique<W>(pages->services(), view);
    }

    TCargas *liveChannel(int canal) const
    {
        for (TCargas *channel : workflow->transmitter()->lcargas) {
            if (channel->id >= 0 && channel->canal == canal)
                return channel;
        }
        throw CommandError(toStd(u"no channel "_s + QString::number(canal)));
    }

    void upload()
    {
        CentralSweep sweep(account->sync(), RecordAccess(), &PageSession::trace,
                           CentralSweep::Texts::SyncAll);
        if (const auto failure = sweep.run(central))
            throw CommandError(toStd(u"upload failed: "_s + failure->message));
    }

    int print() const
    {
        nlohmann::ordered_json channels = nlohmann::ordered_json::array();
        for (const TCargas *channel : workflow->channelsForTiles()) {
            channels.push_back({{"id", channel->id},
                                {"canal", channel->canal},
                                {"nome", toStd(channel->nome)},
                                {"tipo_equipamento_mvx", channel->tipo_equipamento_mvx},
                                {"icones_id", channel->icones_id}});
        }
        printJson({{"central", toStd(central->mac)},
                   {"transmitter", toStd(workflow->transmitter()->nome)},
                   {"channels", channels}});
        return 0;
    }
};

int pair(CommandContext &context)
{
    RadioSession radio(context);
    W &w = *radio.workflow;
    if (!context.option(u"--channel"_s).isEmpty()) {
        w.prepareAddOther(radio.liveChannel(intOption(context, u"--channel"_s, 0, 1)));
    } else {
        w.TipoEquipamentoMVX = typeOption(context);
        if (w.GetCortinaMACID() == 0)
            throw CommandError(toStd(MSG_COMPLETO_MVX));
    }
    if (!w.pairOk())
        throw CommandError(toStd(MSG_COMPLETO_MVX));
    w.testOk();
    w.wizardClosed();
    radio.upload();
    return radio.print();
}

int test(CommandContext &context)
{
    RadioSession radio(context);
    const int canal = radio.liveChannel(intOption(context, u"--channel"_s, 0, 1))->canal;
    radio.workflow->OrvinCortinaTest(canal, commandOption(context));
    return radio.print();
}

int unpair(CommandContext &context)
{
    RadioSession radio(context);
    W &w = *radio.workflow;
    w.prepareUnpair(radio.liveChannel(intOption(context, u"--channel"_s, 0, 1)));
    w.unpairOk();
    w.runMovementTest();
    w.executeApagarCortina();
    w.wizardClosed();
    radio.upload();
    return radio.print();
}

int addMany(CommandContext &context)
{
    RadioSession radio(context);
    // One bulk dialog per type, in the dialog's order, so that each type has its own count.
    const std::pair<QString, int> types[] = {{u"--curtains"_s, W::Curtain},
                                             {u"--controllers"_s, W::Controller},
                                             {u"--lamps"_s, W::Lamp},
                                             {u"--plugs"_s, W::Plug}};
    int wanted = 0;
    for (const auto &[option, tipo] : types)
        wanted += intOption(context, option, 0, 0);
    const int records = radio.workflow->transmitter()->lcargas.Count();
    // Nothing is created unless everything fits.
    if (records + wanted > radio.workflow->limit())
        throw CommandError(toStd(MSG_COMPLETO_MVX));
    for (const auto &[option, tipo] : types) {
        W::BulkRequest request;
        request.curtain = tipo == W::Curtain;
        request.controller = tipo == W::Controller;
        request.lamp = tipo == W::Lamp;
        request.plug = tipo == W::Plug;
        request.quantity = intOption(context, option, 0, 0);
        if (request.quantity > 0)
            radio.workflow->addMany(request);
    }
    radio.upload();
    return radio.print();
}

int radio(CommandContext &context)
{
    const QString sub = context.args.isEmpty() ? QString() : context.args.takeFirst();
    if (sub == u"list"_s) {
        RadioSession radio(context);
        return radio.print();
    }
    if (sub == u"pair"_s)
        return pair(context);
    if (sub == u"test"_s)
        return test(context);
    if (sub == u"unpair"_s)
        return unpair(context);
    if (sub == u"add-many"_s)
        return addMany(context);
    throw CommandError("usage: radio list|pair|test|unpair|add-many --user U --password P "
                       "--central MAC [...]");
}

} // namespace

KIVOCTL_COMMAND("radio",
                "list|pair|test|unpair|add-many --user U --password P --central MAC "
                "[--type curtain|lamp|plug|controller] [--channel N] [--command up|down|stop] "
                "[--curtains N --lamps N --plugs N --controllers N]: the radio channels of the "
                "central's transmitter, paired, tested, unpaired or added, as JSON",
                radio);
