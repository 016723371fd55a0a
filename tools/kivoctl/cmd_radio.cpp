/*
 * Implements kivoctl "radio" on a central's radio transmitter through RadioMotorsWorkflow, without
 * a window. RadioSession opens the central, makes the transmitter the session's current device,
 * and builds the workflow with its own event-loop waits. Each subcommand then calls the workflow
 * steps the wizard dialogs would, and prints the channels the tiles would show. list only prints,
 * test sends one command to a channel, and pair, unpair and add-many also upload their changes.
 */
#include "app/Messages.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/radio/RadioMotorsView.h"
#include "pages/radio/RadioMotorsWorkflow.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/OpenedCentral.h"

using namespace Qt::StringLiterals;

namespace {

using W = RadioMotorsWorkflow;

// kivoctl shows no tiles.
class NoRadioView final : public RadioMotorsView
{
public:
    void makeScrollBoxCortinas(bool) override {}
};

int typeOption(const CommandContext &context)
{
    // --type defaults to curtain.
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
    // --command has no default, so an absent option throws.
    const QString command = context.option(u"--command"_s);
    if (command == u"up"_s)
        return W::Up;
    if (command == u"down"_s)
        return W::Down;
    if (command == u"stop"_s)
        return W::Stop;
    throw CommandError("--command wants up, down or stop");
}

// The opened central with its radio transmitter opened as the radio motors page opens it.
struct RadioSession : OpenedCentral
{
    // Declared before workflow, so view and waits are built before the workflow that uses them and
    // destroyed after it.
    NoRadioView view;
    EventLoopWaits waits;
    std::unique_ptr<W> workflow;

    explicit RadioSession(CommandContext &context) : OpenedCentral(context)
    {
        Session &session = account->runSession();
        // The transmitter is the live device of type 10 at address 1; the loop does not stop
        // early, so with several matches the last one stays current.
        for (TDispositivos *device : central->ldispositivos) {
            if (device->id >= 0 && device->tipo == 10 && device->mac == 1)
                session.current_dispositivo = device;
        }
        if (!session.current_dispositivo)
            throw CommandError("the central has no radio transmitter");
        const PageServices s = pages->services();
        // The same services as the page's, except that the waits are replaced by this session's
        // EventLoopWaits.
        workflow = std::make_unique<W>(
            PageServices{s.session, s.link, s.ui, waits, s.state, s.sync, s.trace}, view);
    }

    // Looks up a live channel by its canal number among the transmitter's loads; an unknown number
    // throws.
    TCargas *liveChannel(int canal) const
    {
        for (TCargas *channel : workflow->transmitter()->lcargas) {
            if (channel->id >= 0 && channel->canal == canal)
                return channel;
        }
        throw CommandError(toStd(u"no channel "_s + QString::number(canal)));
    }

    int print() const
    {
        nlohmann::ordered_json channels = nlohmann::ordered_json::array();
        // Prints the channels the workflow hands to the tiles, rather than reading lcargas
        // directly.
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

// With --channel, the existing channel is passed to prepareAddOther. Otherwise --type sets the
// equipment type, and a GetCortinaMACID of 0 throws MSG_COMPLETO_MVX before anything is paired.
int pair(CommandContext &context)
{
    RadioSession radio(context);
    W &w = *radio.workflow;
    if (!context.option(u"--channel"_s).isEmpty()) {
        w.prepareAddOther(radio.liveChannel(intOptionAtLeast(context, u"--channel"_s, 0, 1)));
    } else {
        w.TipoEquipamentoMVX = typeOption(context);
        if (w.GetCortinaMACID() == 0)
            throw CommandError(toStd(MSG_COMPLETO_MVX));
    }
    // A refusal has been told on stderr (full transmitter, central silent or refusing).
    if (!w.pairOk())
        throw CommandError("the pairing was not sent: no channel was created");
    // After a sent pairing, testOk and wizardClosed finish the wizard steps, and the change is
    // then uploaded.
    w.testOk();
    w.wizardClosed();
    radio.upload();
    return radio.print();
}

int test(CommandContext &context)
{
    RadioSession radio(context);
    // The channel is resolved to its canal before the test runs, so an unknown number throws
    // first.
    const int canal = radio.liveChannel(intOptionAtLeast(context, u"--channel"_s, 0, 1))->canal;
    radio.workflow->OrvinCortinaTest(canal, commandOption(context));
    return radio.print();
}

int unpair(CommandContext &context)
{
    RadioSession radio(context);
    W &w = *radio.workflow;
    // The unpair steps are called in this order, then the change is uploaded and the remaining
    // channels are printed.
    w.prepareUnpair(radio.liveChannel(intOptionAtLeast(context, u"--channel"_s, 0, 1)));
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
    // Each count defaults to 0. Their sum plus the transmitter's existing records must fit the
    // limit; for example, 10 records with a limit of 16 and --curtains 4 --lamps 3 give 17, so
    // nothing is added.
    int wanted = 0;
    for (const auto &[option, tipo] : types)
        wanted += intOptionAtLeast(context, option, 0, 0);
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
        // Read again from the same option, so it matches the value counted in the sum.
        request.quantity = intOptionAtLeast(context, option, 0, 0);
        // A zero count runs no bulk step for that type.
        if (request.quantity > 0)
            radio.workflow->addMany(request);
    }
    radio.upload();
    return radio.print();
}

int radio(CommandContext &context)
{
    const QString sub = context.args.isEmpty() ? QString() : context.args.takeFirst();
    // list opens the session only to print its channels.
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

// Registers "radio" with its help text and dispatcher.
KIVOCTL_COMMAND("radio",
                "list|pair|test|unpair|add-many --user U --password P --central MAC "
                "[--type curtain|lamp|plug|controller] [--channel N] [--command up|down|stop] "
                "[--curtains N --lamps N --plugs N --controllers N]: the radio channels of the "
                "central's transmitter, paired, tested, unpaired or added, as JSON",
                radio);
