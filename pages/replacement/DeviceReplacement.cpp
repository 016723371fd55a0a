/*
 * Carries a bus device replacement from the user's request to the central's registration. The
 * click checks the device's type, stores it as the target, switches the link into replacement mode
 * and asks the central for a registration. SubstituirDispositivos then takes the target once,
 * gives the device record the new address and version, and dispatches by the old device's type:
 * its loads and keypads, or its IR blaster, move to the new address. waitEnded drops the target
 * when no registration came, so a late one replaces nothing.
 */
#include "pages/replacement/DeviceReplacement.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "model/DecimalInt.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/devices/DevicesView.h"
#include "pages/replacement/KeypadTableSource.h"
#include "pages/replacement/ReplacementView.h"

using namespace Qt::StringLiterals;

DeviceReplacement::DeviceReplacement(PageServices services, ReplacementView &view,
                                     KeypadTableSource &keypads)
    : m_services(std::move(services)), m_view(view), m_keypads(keypads)
{}

QString DeviceReplacement::ipOf(const TDispositivos *obj) const
{
    // A device without a parent central gets an empty IP.
    return obj->central_pai ? obj->central_pai->IP : QString();
}

void DeviceReplacement::pmiSubstituirdispositivoClick(TDispositivos *obj)
{
    if (!obj || !obj->central_pai)
        return;
    // Checked before any state changes: on refusal the target stays as it was and the link's
    // replacement mode is not switched on.
    if (!isReplaceable(obj->tipo)) {
        m_services.traceLine(u"replacement refused for device type "_s +
                             QString::number(obj->tipo));
        m_services.ui.showMessage(MSG_SUBSTITUICAO_NAO_SUPORTADA, MessageIcon::Warning);
        return;
    }
    // A second IR blaster would have its codes deleted with none sent again: one re-send
    // runs at a time. Refused before the central is asked for anything.
    if (obj->tipo == IrBlasterType && m_view.irResendRunning()) {
        m_services.ui.showMessage(MSG_REENVIO_IR_EM_ANDAMENTO, MessageIcon::Warning);
        return;
    }
    // The target is set before the request goes out, and stays set until SubstituirDispositivos or
    // waitEnded takes it.
    m_target = obj;
    m_services.link.setSubstituicao(true);
    m_services.link.sendCommand(CentralCommands::registerDevice(), ipOf(obj));
    m_view.showReplacementWait();
}

bool DeviceReplacement::isReplaceable(int tipo)
{
    // The kinds SubstituirDispositivos has a procedure for.
    return tipo == 2 || tipo == 24 || tipo == 32 || tipo == IrBlasterType || tipo == 15;
}

void DeviceReplacement::waitEnded(bool timedOut)
{
    // Only a wait that still had a target reports its time-out; a later call, or one after a
    // registration took the target, shows nothing. The message gets the wait in whole seconds
    // (integer division).
    const bool awaited = m_target != nullptr;
    m_target = nullptr;
    if (awaited && timedOut)
        m_services.ui.showMessage(MSG_NENHUM_DISPOSITIVO_ANUNCIADO.arg(kDeviceWaitMs / 1000),
                                  MessageIcon::Warning);
}

void DeviceReplacement::commonStep(TDispositivos *obj, int mac, int versao)
{
    // Runs for every supported type before its own step, so the device record holds the new
    // address and version even when that later step fails.
    obj->modificado = true;
    obj->mac = mac;
    obj->versao = QString::number(versao);
}

bool DeviceReplacement::SubstituirDispositivos(int, int mac, int versao)
{
    // The target is cleared at once, so one registration replaces at most once and a second one
    // answers false.
    TDispositivos *obj = m_target;
    if (!obj)
        return false;
    m_target = nullptr;
    const TBancoDados *db = m_services.session.current_bancodados();
    // The model row is found with the device's old version, before commonStep overwrites it; a
    // version that is not a decimal number is looked up as -1.
    const Tgerador *row = db ? db->lgeradores.getGeradorByTipoAndVersao(
                                   obj->tipo, parseDecimalInt(obj->versao).value_or(-1))
                             : nullptr;
    // Kept because commonStep overwrites obj->mac, and the keypads and the blaster are found by
    // the old address.
    const int oldMac = obj->mac;
    switch (obj->tipo) {
    case 2:
    case 24:
        commonStep(obj, mac, versao);
        // Types 2 and 24 get their tuning sent again; type 32 moves the same way without it.
        return SubstituirKeypad(obj, oldMac, mac, row, true);
    case 32:
        commonStep(obj, mac, versao);
        return SubstituirKeypad(obj, oldMac, mac, row, false);
    case IrBlasterType:
        commonStep(obj, mac, versao);
        return SubstituirIR(obj, oldMac, mac);
    case 15:
        commonStep(obj, mac, versao);
        return substituirTipo15(obj, oldMac, mac, row);
    default:
        m_view.closeReplacementWait();
        return false;
    }
}

// Every keypad of the central at that address, in list order; empty without a central.
QList<Tkeypad *> DeviceReplacement::keypadsAt(TCentral *central, int mac) const
{
    QList<Tkeypad *> found;
    if (!central)
        return found;
    for (Tkeypad *keypad : central->lkeypads) {
        if (keypad->mac == mac)
            found.append(keypad);
    }
    return found;
}

void DeviceReplacement::moveKeypad(Tkeypad *keypad, int mac)
{
    keypad->modificado = true;
    keypad->mac = mac;
    // The name gets the new address appended, e.g. "Sala" moved to 1234 becomes "Sala 1234".
    keypad->nome += u' ' + QString::number(mac);
}

bool DeviceReplacement::reloadKeypads(TDispositivos *obj, const Tgerador *row)
{
    // A model without keys has no keypad records to move.
    if (!row || row->in_qtd <= 0)
        return true;
    // The download replaces the central's keypad table, so keypadsAt then searches the account's
    // records rather than the ones in memory.
    if (m_keypads.reloadKeypads(obj->user_central_local_id, obj->central_pai))
        return true;
    m_view.closeReplacementWait();
    m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
    return false;
}

void DeviceReplacement::sendTuning(TDispositivos *obj, int mac)
{
    // Both loads must exist: the caller sends the tuning only when there are at least two.
    const TCargas *first = obj->lcargas.Items(0);
    const TCargas *second = obj->lcargas.Items(1);
    const QString ip = ipOf(obj);
    m_services.link.sendCommand(
        CentralCommands::fineTune(mac, obj->tipo, first->offset, second->offset), ip);
    // Each command is followed by a 150 ms pause, so the tuning takes 300 ms, or 450 ms when a
    // fade speed is sent too.
    m_services.pacer.wait(TuningPauseMs);
    m_services.link.sendCommand(
        CentralCommands::setDimmerRange(mac, obj->tipo, first->range, second->range), ip);
    m_services.pacer.wait(TuningPauseMs);
    // A load that never had a speed chosen has none to send; the speed goes to the
    // device's own type, so a micro-module gets it too.
    if (first->dimming_speed > 0) {
        m_services.link.sendCommand(
            CentralCommands::setDimmerFade(first->dimming_speed, mac, obj->tipo), ip);
        m_services.pacer.wait(TuningPauseMs);
    }
}

bool DeviceReplacement::SubstituirKeypad(TDispositivos *obj, int oldMac, int mac,
                                         const Tgerador *row, bool tuning)
{
    // At most the first two loads take the new address and the suffix, e.g. " 1234".
    const QString suffix = u' ' + QString::number(mac);
    for (int i = 0; i < std::min(2, obj->lcargas.Count()); ++i) {
        TCargas *load = obj->lcargas.Items(i);
        load->modificado = true;
        load->mac = mac;
        load->nome += suffix;
    }
    // On a failed download the loads keep their new address and names while the keypads stay where
    // they were.
    if (!reloadKeypads(obj, row))
        return false;
    for (Tkeypad *keypad : keypadsAt(obj->central_pai, oldMac))
        moveKeypad(keypad, mac);
    // The tuning needs both loads of a dimmer.
    if (tuning && obj->lcargas.Count() >= 2)
        sendTuning(obj, mac);
    m_view.closeReplacementWait();
    m_services.ui.showMessage(MSG_ITENS_SUBSTITUIDOS_COM_SUCESSO, MessageIcon::Information);
    return true;
}

bool DeviceReplacement::substituirTipo15(TDispositivos *obj, int oldMac, int mac,
                                         const Tgerador *row)
{
    // Here the wait dialog closes before the download, and any progress is shown in its own
    // dialog.
    m_view.closeReplacementWait();
    if (!reloadKeypads(obj, row))
        return false;
    const QList<Tkeypad *> keypads = keypadsAt(obj->central_pai, oldMac);
    // Keypads move only when the model has keys; the progress advances by one for each keypad
    // moved.
    if (row && row->in_qtd > 0) {
        m_view.showProgress(static_cast<int>(obj->central_pai->lkeypads.Count()));
        int done = 0;
        for (Tkeypad *keypad : keypads) {
            moveKeypad(keypad, mac);
            m_view.setProgress(++done);
        }
        m_view.closeProgress();
    }
    m_services.ui.showMessage(MSG_ITENS_SUBSTITUIDOS_COM_SUCESSO, MessageIcon::Information);
    return true;
}

bool DeviceReplacement::SubstituirIR(TDispositivos *obj, int oldMac, int mac)
{
    TCentral *central = obj->central_pai;
    Tiavs *blaster = nullptr;
    // The blaster is the first of the central's IR blasters at the old address.
    for (Tiavs *candidate : central->liavs) {
        if (candidate->mac == oldMac) {
            blaster = candidate;
            break;
        }
    }
    // Without one nothing is sent and the answer is false, though the device record already holds
    // the new address.
    if (!blaster) {
        m_view.closeReplacementWait();
        return false;
    }
    blaster->modificado = true;
    blaster->mac = mac;
    // The session's current blaster becomes the moved one before its codes are deleted and sent
    // again.
    m_services.session.current_iav = blaster;
    m_services.pacer.wait(IrPauseMs);
    // The deletion goes to the new address between two 1000 ms pauses, and only then does the
    // re-send start.
    m_services.link.sendCommand(CentralCommands::deleteAllIr(mac, obj->tipo), ipOf(obj));
    m_services.pacer.wait(IrPauseMs);
    m_view.closeReplacementWait();
    m_view.startIrResend(blaster);
    return true;
}
