/*
 * Runs the keypad dimmer dialog through KeypadView, with no widgets of its own. FormShow sets the
 * box positions from the device's first two loads. btnSalvarClick checks both load kinds, then
 * sends the fine-tune and range commands 200 ms apart, plus the fade, to the parent central's IP.
 * It stores the values in the loads, marked as modified, and runs a test of off, level 249 and off
 * again. The message timer that the save starts ends in tmrMensagemTimer, which sends a last off.
 * If the dialog closes first, FormClose sends that off itself, tracked by m_finalOffPending.
 * dispositivo must be set before a save, since sendLevel reads it.
 */
#include "pages/keypad/KeypadTuningWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "model/DimmerCatalogue.h"
#include "model/EstruturaDeDados.h"
#include "pages/keypad/KeypadView.h"

using namespace Qt::StringLiterals;

namespace {

// The entry of a load box that shows what the load holds.
int heldIndex(DimmerSelections &lists, TPropriedadesDimmer &box, const TCargas &load)
{
    // A load with invalid values, such as range 0 on a load never tuned, keeps the result of
    // indexFor. Example: offset 10 and range 200, which no catalogue kind has, get an entry of
    // their own labelled with those values, and its position is selected.
    const int found = DimmerSelections::indexFor(box, load.offset, load.range);
    if (found >= 0 || !KeypadTuningWorkflow::isValidKind(load.offset, load.range))
        return found;
    return lists.addHeld(box, MSG_DIMMER_VALORES_ATUAIS.arg(load.offset).arg(load.range),
                         load.offset, load.range);
}

} // namespace

KeypadTuningWorkflow::KeypadTuningWorkflow(PageServices services, KeypadView &view)
    : m_services(std::move(services)), m_view(view)
{}

TCargas *KeypadTuningWorkflow::load(int position) const
{
    // Returns null when there is no device or the position is past the device's loads. Callers use
    // only positions 0 and 1.
    if (!dispositivo || position >= dispositivo->lcargas.Count())
        return nullptr;
    return dispositivo->lcargas.Items(position);
}

QString KeypadTuningWorkflow::centralIp() const
{
    // An empty IP, when there is no device or no parent central, makes btnSalvarClick treat the
    // central as unreachable.
    return dispositivo && dispositivo->central_pai ? dispositivo->central_pai->IP : QString();
}

QString KeypadTuningWorkflow::notSentText()
{
    // The built-in English text is used when the translated message is empty.
    return LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE.isEmpty()
               ? u"The central was not found on the local network: the settings were stored "
                 u"but did not reach the device."_s
               : LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE;
}

bool KeypadTuningWorkflow::isValidKind(int offset, int range)
{
    // Example: offset 10 with range 245 reaches 255 and is valid. Range 246 reaches 256 and is
    // not. Any range of 0 fails the range >= 1 test.
    return offset >= 0 && range >= 1 && offset + range <= 255;
}

KeypadTuningWorkflow::Selection KeypadTuningWorkflow::FormShow(DimmerSelections &lists)
{
    m_view.hideInformacao();
    Selection selection;
    if (const TCargas *first = load(0)) {
        // The speed is taken from the first load only. The selection stays -1 when no listed speed
        // has that value.
        for (int i = 0; i < lists.velocidades.Count(); ++i) {
            if (lists.velocidades.Items(i)->valor == first->dimming_speed) {
                selection.velocidade = i;
                break;
            }
        }
        selection.carga1 = heldIndex(lists, lists.cargas1, *first);
    }
    // A device with a single load leaves carga2 at -1, which btnSalvarClick then refuses.
    if (const TCargas *second = load(1))
        selection.carga2 = heldIndex(lists, lists.cargas2, *second);
    return selection;
}

void KeypadTuningWorkflow::sendLevel(int level)
{
    const TCentral *central = dispositivo->central_pai;
    // A device without a parent central sends central index 0. The same level goes out paired with
    // 1 and with 2.
    m_services.link.sendCommand(CentralCommands::centralSend(central ? central->indice : 0,
                                                             dispositivo->tipo, dispositivo->mac, 1,
                                                             level, 2, level),
                                centralIp());
}

void KeypadTuningWorkflow::sendOff()
{
    sendLevel(0);
}

KeypadTuningWorkflow::Save KeypadTuningWorkflow::btnSalvarClick(const DimmerSelections &lists,
                                                                const Selection &selection)
{
    if (!dispositivo)
        return Save::Refused;
    const auto entry = [](const TPropriedadesDimmer &box, int index) {
        return index >= 0 && index < box.Count() ? box.Items(index) : nullptr;
    };
    const TPropriedadeDimmer *k1 = entry(lists.cargas1, selection.carga1);
    const TPropriedadeDimmer *k2 = entry(lists.cargas2, selection.carga2);
    // Both loads go out in every command: a box left empty, or on values no dimmer takes,
    // would overwrite that load's tuning on the device with values nobody chose.
    int wanting = 0;
    // Load 1 is checked first, so when both boxes are bad the message names load 1.
    if (!k1 || !isValidKind(k1->GetOffSet(), k1->GetRange()))
        wanting = 1;
    else if (!k2 || !isValidKind(k2->GetOffSet(), k2->GetRange()))
        wanting = 2;
    if (wanting != 0) {
        m_services.ui.showMessage(MSG_CARGA_DIMMER_SEM_TIPO.arg(wanting), MessageIcon::Warning);
        return Save::Refused;
    }
    // The speed is optional: an out-of-range selection sends and stores no fade, while the kinds
    // still go out.
    const TVelocidadeDimmerizacao *speed =
        selection.velocidade >= 0 && selection.velocidade < lists.velocidades.Count()
            ? lists.velocidades.Items(selection.velocidade)
            : nullptr;

    const QString ip = centralIp();
    const int m = dispositivo->mac;
    const int t = dispositivo->tipo;
    // An IP made only of spaces counts as unreachable too. The records are still stored below.
    const bool reachable = !ip.trimmed().isEmpty();
    if (reachable) {
        // Fine-tune goes before range, with RangeWaitMs between them. Both commands carry load 1
        // and load 2 together, which is why both kinds had to be valid.
        m_services.link.sendCommand(
            CentralCommands::fineTune(m, t, k1->GetOffSet(), k2->GetOffSet()), ip);
        m_services.pacer.wait(RangeWaitMs);
        m_services.link.sendCommand(
            CentralCommands::setDimmerRange(m, t, k1->GetRange(), k2->GetRange()), ip);
    }

    // A value is stored only when both the load and the kind exist. modificado marks the load for
    // the next upload.
    const auto store = [](TCargas *target, const TPropriedadeDimmer *kind) {
        if (!target || !kind)
            return;
        target->offset = kind->GetOffSet();
        target->range = kind->GetRange();
        target->modificado = true;
    };
    store(load(0), k1);
    store(load(1), k2);

    if (speed) {
        if (reachable)
            m_services.link.sendCommand(CentralCommands::setDimmerFade(speed->valor, m, t), ip);
        // The chosen speed applies to both loads, as one fade command covers the device.
        for (TCargas *target : {load(0), load(1)}) {
            if (target) {
                target->dimming_speed = speed->valor;
                target->modificado = true;
            }
        }
    }

    if (!reachable) {
        // The records are kept for the next upload, but claiming success here would hide
        // that the device still runs with its old settings.
        m_view.hideInformacao();
        m_services.ui.showMessage(notSentText(), MessageIcon::Warning);
        // Returning here skips the test and the timer, so m_finalOffPending keeps its earlier
        // value.
        return Save::NotSent;
    }

    m_view.showInformacao(MSG_SALVO_COM_SUCESSO.isEmpty() ? u"Salvo com sucesso!"_s
                                                          : MSG_SALVO_COM_SUCESSO);
    m_view.startMessageTimer();
    // Set before the test so that a dialog closed before the timer ends still gets its last off
    // from FormClose.
    m_finalOffPending = true;
    sendOff();
    m_services.pacer.wait(TestStepMs);
    // The test is off, a TestStepMs wait, level 249, another wait, then off: about 4 s of paced
    // waits before the 5000 ms timer sends one more off.
    sendLevel(TestLevel);
    m_services.pacer.wait(TestStepMs);
    sendOff();
    return Save::Sent;
}

void KeypadTuningWorkflow::tmrMensagemTimer()
{
    // Cleared first, so a FormClose after the timer has ended sends nothing more.
    m_finalOffPending = false;
    if (dispositivo)
        sendOff();
    m_services.pacer.wait(TestStepMs);
    m_view.stopMessageTimer();
    m_view.hideInformacao();
}

void KeypadTuningWorkflow::FormClose()
{
    // Nothing is sent when no save started the timer, or when the timer has already ended.
    if (!m_finalOffPending)
        return;
    m_finalOffPending = false;
    m_view.stopMessageTimer();
    if (dispositivo)
        sendOff();
}
