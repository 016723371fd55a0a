/*
 * Implements kivoctl "keypad tune", which drives KeypadTuningWorkflow the way its page does,
 * without a window. tune reads the dimmer catalogue XML from the program folder and turns the two
 * load kinds and the optional speed into a selection. It then opens the central, finds the keypad
 * dimmer by address and calls btnSalvarClick. After a sent save, it waits one message-timer
 * period, runs the timer's end itself, uploads, and prints both loads as JSON.
 */
#include "app/Messages.h"
#include "model/DimmerCatalogue.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/keypad/KeypadTuningWorkflow.h"
#include "pages/keypad/KeypadView.h"
#include "tools/kivoctl/OpenedCentral.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

using W = KeypadTuningWorkflow;

// kivoctl shows no dialog; the message timer's end is run by the command itself.
class NoKeypadView final : public KeypadView
{
public:
    void showInformacao(const QString &text) override { informacao = text; }
    void hideInformacao() override {}
    void startMessageTimer() override {}
    void stopMessageTimer() override {}
    QString informacao;
};

// Position of a kind in a load box: the catalogue's ID or name. Both loads need a kind:
// the commands carry both.
int kindIndex(const TPropriedadesDimmer &box, const QString &option, const QString &value)
{
    // An empty value throws before the catalogue is searched.
    if (value.isEmpty())
        throw CommandError(toStd(option + u" KIND is required (an ID or a name)"_s));
    bool isNumber = false;
    const int id = value.toInt(&isNumber);
    // The search starts at index 1, so entry 0 of the box is never matched. A numeric value
    // matches by ID, and any value also matches by name without regard to case; for example, "12"
    // matches ID 12 or a kind named "12", and the first match wins.
    for (int i = 1; i < box.Count(); ++i) {
        const TPropriedadeDimmer *kind = box.Items(i);
        if ((isNumber && kind->GetID() == id) ||
            kind->GetNome().compare(value, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw CommandError(toStd(u"no dimmer kind "_s + value + u" in the catalogue"_s));
}

// Returns the live device (non-negative id) at mac. It must be of type 2 or 24 and have at least
// two loads, because tune reads loads 0 and 1.
TDispositivos &keypadDimmer(TCentral &central, int mac)
{
    for (TDispositivos *device : central.ldispositivos) {
        if (device->id >= 0 && device->mac == mac) {
            if (device->tipo != 2 && device->tipo != 24)
                throw CommandError("the device is not a keypad dimmer (type 2 or 24)");
            if (device->lcargas.Count() < 2)
                throw CommandError("the keypad dimmer has fewer than two loads");
            return *device;
        }
    }
    throw CommandError(toStd(u"no device at address "_s + QString::number(mac)));
}

int tune(CommandContext &context)
{
    const int mac = intOptionAtLeast(context, u"--device"_s, -1, 0);
    const QString speedText = context.option(u"--speed"_s);
    // Speed is optional and gives -1 when absent. A given speed is capped at 4 here and stored
    // zero-based in the selection, so --speed 3 becomes 2.
    const int speed = speedText.isEmpty() ? -1 : intOptionAtLeast(context, u"--speed"_s, 0, 1);
    if (speed > 4)
        throw CommandError("--speed wants 1 to 4");
    const std::vector<DimmerCatalogueRow> catalogue = readDimmerCatalogueFile(
        QDir(context.programDir).filePath(u"listas/cdsPropriedadesDimmer.xml"_s));
    const DimmerSelections lists = fillDimmerSelections(catalogue);
    // Both kinds are resolved before the central is opened, so a bad kind fails before anything
    // connects.
    const W::Selection selection{
        kindIndex(lists.cargas1, u"--load1"_s, context.option(u"--load1"_s)),
        kindIndex(lists.cargas2, u"--load2"_s, context.option(u"--load2"_s)),
        speed < 0 ? -1 : speed - 1};

    OpenedCentral opened(context);
    TDispositivos &device = keypadDimmer(*opened.central, mac);
    NoKeypadView view;
    W workflow(opened.pages->services(), view);
    workflow.dispositivo = &device;
    // Only Sent goes on; NotSent and Refused both throw.
    switch (workflow.btnSalvarClick(lists, selection)) {
    case W::Save::Sent:
        break;
    case W::Save::NotSent:
        throw CommandError(toStd(W::notSentText()));
    case W::Save::Refused:
        throw CommandError("a dimmer kind was refused: nothing was sent or stored");
    }
    // The message timer's last "off" belongs to the run.
    opened.pages->services().pacer.wait(W::MessageTimerMs);
    // Run here because NoKeypadView's startMessageTimer does nothing; the upload comes after it.
    workflow.tmrMensagemTimer();
    opened.upload();

    nlohmann::ordered_json loads = nlohmann::ordered_json::array();
    // keypadDimmer guarantees at least two loads, so items 0 and 1 exist.
    for (int i = 0; i < 2; ++i) {
        const TCargas *load = device.lcargas.Items(i);
        loads.push_back({{"id", load->id},
                         {"canal", load->canal},
                         {"nome", toStd(load->nome)},
                         {"offset", load->offset},
                         {"range", load->range},
                         {"dimming_speed", load->dimming_speed}});
    }
    printJson({{"central", toStd(opened.central->mac)},
               {"device", device.mac},
               {"tipo", device.tipo},
               {"loads", loads}});
    return 0;
}

int keypad(CommandContext &context)
{
    const QString sub = context.args.isEmpty() ? QString() : context.args.takeFirst();
    if (sub == u"tune"_s)
        return tune(context);
    throw CommandError("usage: keypad tune --user U --password P --central MAC --device ADDR "
                       "--load1 KIND --load2 KIND [--speed N]");
}

} // namespace

// Registers "keypad" with its help text and dispatcher.
KIVOCTL_COMMAND("keypad",
                "tune --user U --password P --central MAC --device ADDR --load1 KIND --load2 KIND "
                "[--speed N]: sets the dimmer kinds (catalogue ID or name) and speed of a "
                "keypad dimmer's two loads like \"SALVAR E TESTAR\", stores and uploads them, and "
                "prints the loads as JSON",
                keypad);
