/*
 * Handles the devices page of the current central without widgets. A registration starts in
 * AdicionarDispositivosClick, which sends the register command and opens the wait dialog. While
 * that dialog is open, reconheceuDispositivo is true, so registrationReceived passes the central's
 * answer to addNewDispositivo. That creates the device from the generator table and asks the
 * window to connect to the central. Deletions negate the ids of a device and its dependents for
 * the next upload, or drop records that were never uploaded. Every hook is optional.
 */
#include "pages/DevicesWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "lan/CentralCommands.h"
#include "model/EstruturaDeDados.h"
#include "pages/DeviceCreation.h"

using namespace Qt::StringLiterals;

namespace {

Tiavs *liveBlasterAt(const TCentral *central, int mac)
{
    // The first blaster at that mac whose id is not negative; deleted blasters are ignored.
    for (Tiavs *blaster : central->liavs) {
        if (blaster->mac == mac && blaster->id >= 0)
            return blaster;
    }
    return nullptr;
}

} // namespace

DevicesWorkflow::DevicesWorkflow(PageContext context, Hooks hooks)
    : m_ctx(std::move(context)), m_hooks(std::move(hooks))
{}

void DevicesWorkflow::AdicionarDispositivosClick()
{
    if (!current_central)
        return;
    if (m_hooks.setSubstituicao)
        m_hooks.setSubstituicao(false);
    m_ctx.traceLine(u"recognizing device"_s);
    m_ctx.pacer.wait(200);
    if (m_hooks.sendToCentral)
        m_hooks.sendToCentral(CentralCommands::registerDevice(), current_central->IP);

    // The flag is true only while the wait dialog runs, so answers arriving before or after it are
    // ignored by registrationReceived.
    reconheceuDispositivo = true;
    const bool registered = m_hooks.showDeviceWaitDialog && m_hooks.showDeviceWaitDialog();
    reconheceuDispositivo = false;
    if (registered) {
        // The tiles are rebuilt one second later with the argument true.
        m_ctx.later(1000, [this] {
            if (m_hooks.makeScrollBoxDispositivos)
                m_hooks.makeScrollBoxDispositivos(true);
        });
    }
}

void DevicesWorkflow::registrationReceived(int tipo, const QString &versao, int mac)
{
    if (reconheceuDispositivo)
        addNewDispositivo(tipo, versao, mac);
}

void DevicesWorkflow::addNewDispositivo(int tipo, const QString &versao, int mac)
{
    TDispositivos *device = add_new_dispositivo(tipo, versao, mac);
    // Before the connection request, the central gets step and objetivo 99 and is flagged to send
    // its configuration. After a 3 s wait, failed sendings are reset. The tiles are rebuilt
    // whether or not a device was made.
    if (device) {
        current_central->step = 99;
        current_central->objetivo = 99;
        current_central->enviar_configuracoes = true;
        dispositivoReconhecimento = device;
        if (m_hooks.SolicitaConexao)
            m_hooks.SolicitaConexao(current_central);
        m_ctx.pacer.wait(3000);
        if (m_hooks.resetFailedSendings)
            m_hooks.resetFailedSendings();
    }
    if (m_hooks.makeScrollBoxDispositivos)
        m_hooks.makeScrollBoxDispositivos(false);
}

int DevicesWorkflow::linkIdOf(const TCentral *central) const
{
    // The first link of this central wins; 0 means none was found, which callers treat as failure.
    for (const Tusercentrallocal *link : current_bancodados->lusercentrallocals) {
        if (link->central_id == central->id)
            return link->id;
    }
    return 0;
}

TDispositivos *DevicesWorkflow::add_new_dispositivo(int tipo, const QString &versao, int mac)
{
    m_ctx.traceLine(u"adding new device"_s);
    // The flag is cleared and the dialog closed first, so a second answer to the same registration
    // is ignored.
    reconheceuDispositivo = false;
    if (m_hooks.closeDeviceWaitDialog)
        m_hooks.closeDeviceWaitDialog();
    m_ctx.pacer.wait(100);
    if (!current_central || !current_bancodados)
        return nullptr;

    // Only a full central is reported to the user; every later refusal returns nullptr silently.
    if (!isDispositivoDisponivel(*current_central, tipo)) {
        m_ctx.ui.showMessage(MSG_DISP_CHEIO, MessageIcon::Error, MessageButtons::Ok, u""_s);
        return nullptr;
    }
    if (tipo < 0 || mac < 0 || versao.isEmpty())
        return nullptr;
    // A deleted device (negative id) at the same mac does not block a new one.
    for (const TDispositivos *existing : current_central->ldispositivos) {
        if (existing->mac == mac && existing->id >= 0)
            return nullptr;
    }
    const Tgerador *row = findGerador(*current_bancodados, tipo, versao);
    if (!row)
        return nullptr;
    const int linkId = linkIdOf(current_central);
    if (linkId == 0)
        return nullptr;
    return createDevice(*current_bancodados, *current_central, *row, mac, linkId,
                        m_ctx.software_type);
}

void DevicesWorkflow::SalvarDispositivosClick()
{
    if (!current_central)
        return;
    m_ctx.traceLine(u"registering at the box"_s);
    m_ctx.pacer.wait(200);
    // The central is set to step 1 and objetivo 11 for the connection. An unset SolicitaConexao
    // hook counts as success.
    current_central->step = 1;
    current_central->objetivo = 11;
    if (m_hooks.SolicitaConexao && !m_hooks.SolicitaConexao(current_central)) {
        m_ctx.ui.showMessage(SISTEMA_MENSAGEM_ERRO_REG_DISP, MessageIcon::Error);
        return;
    }
    m_ctx.pacer.wait(2000);
    if (m_hooks.resetFailedSendings)
        m_hooks.resetFailedSendings();
    // The success message is skipped while substituicao answers true.
    if (!(m_hooks.substituicao && m_hooks.substituicao()))
        m_ctx.ui.showMessage(SISTEMA_MENSAGEM_DISP_REGISTRADO, MessageIcon::Information);
}

void DevicesWorkflow::ScrollBoxDispositivosItensOnClick(TDispositivos *device)
{
    old_dispositivo = current_dispositivo;
    current_dispositivo = device;
    // Types 2 and 24 open the keypad dialog, 4 opens the remote controls of the blaster with the
    // same mac, and 10 sends the register command before opening its dialog.
    switch (device->tipo) {
    case 2:
    case 24:
        if (m_hooks.openKeypadDialog)
            m_hooks.openKeypadDialog(device);
        break;
    case 4: {
        Tiavs *blaster =
            device->central_pai ? liveBlasterAt(device->central_pai, device->mac) : nullptr;
        current_iav = blaster;
        if (!blaster)
            break;
        // The blaster takes the device's name before its controls open.
        blaster->nome = device->nome;
        m_ctx.pacer.wait(700);
        if (m_hooks.openRemoteControls)
            m_hooks.openRemoteControls(blaster);
        break;
    }
    case 10:
        if (m_hooks.sendToCentral && device->central_pai)
            m_hooks.sendToCentral(CentralCommands::registerMvx(), device->central_pai->IP);
        if (m_hooks.openRadioMotors)
            m_hooks.openRadioMotors(device);
        break;
    default:
        break;
    }
    old_dispositivo = nullptr;
}

void DevicesWorkflow::removeIrBlaster(Tiavs *blaster)
{
    // An uploaded blaster has its id, and those of its channels and codes, negated for the upload
    // to delete them. One never uploaded is emptied and removed from its central's table.
    if (blaster->id != 0) {
        blaster->id = -blaster->id;
        blaster->modificado = true;
        for (Tiavscanais *channel : blaster->liavscanais) {
            channel->id = -channel->id;
            channel->modificado = true;
            for (Tiavsirs *code : channel->liavsirs) {
                code->id = -code->id;
                code->modificado = true;
            }
        }
        return;
    }
    for (Tiavscanais *channel : blaster->liavscanais)
        channel->liavsirs.Clear();
    blaster->liavscanais.Clear();
    if (blaster->central_pai)
        blaster->central_pai->liavs.Remove(blaster);
}

bool DevicesWorkflow::isDeletable(const TDispositivos *device)
{
    // Devices at mac 1 and 2 are the defaults attached with a new central.
    return device->mac > 2;
}

void DevicesWorkflow::ApagaItemDispositivo(TDispositivos *device)
{
    if (!isDeletable(device))
        return;
    ptodelete = device;
    old_central = current_central;
    current_central = device->central_pai;
    Tiavs *blaster = nullptr;
    if (device->tipo == 4 && current_central)
        blaster = liveBlasterAt(current_central, device->mac);

    // Whether the device was uploaded is read before the negation, since an id of 0 stays 0 once
    // negated.
    const bool uploaded = device->id != 0;
    device->id = -device->id;
    device->modificado = true;
    m_ctx.traceLine(u"deleting device: "_s + device->nome);
    if (current_central) {
        if (uploaded) {
            // For an uploaded device, the keypads sharing its mac are negated too.
            for (Tkeypad *keypad : current_central->lkeypads) {
                if (keypad->mac == device->mac) {
                    keypad->id = -keypad->id;
                    keypad->modificado = true;
                }
            }
        } else {
            // A keypad that never reached the service would otherwise be uploaded later
            // for a device that no longer exists.
            current_central->ldispositivos.Remove(device);
            // The list is walked backwards so that Delete(i) never shifts an item not yet visited.
            // Only keypads with id 0 are removed.
            for (int i = current_central->lkeypads.Count() - 1; i >= 0; --i) {
                const Tkeypad *keypad = current_central->lkeypads.Items(i);
                if (keypad->mac == device->mac && keypad->id == 0)
                    current_central->lkeypads.Delete(i);
            }
        }
    }
    if (blaster)
        removeIrBlaster(blaster);

    // After 300 ms the tiles are rebuilt and the pending deletion cleared.
    m_ctx.later(300, [this] {
        if (m_hooks.makeScrollBoxDispositivos)
            m_hooks.makeScrollBoxDispositivos(false);
        ptodelete = nullptr;
    });
}

void DevicesWorkflow::renameDevice(TDispositivos *device, const QString &nome)
{
    device->nome = nome;
    device->modificado = true;
    if (!device->central_pai)
        return;
    // Keypads sharing the device's mac take the new name.
    for (Tkeypad *keypad : device->central_pai->lkeypads) {
        if (keypad->mac == device->mac) {
            keypad->nome = nome;
            keypad->modificado = true;
        }
    }
}

bool DevicesWorkflow::showsAll(const QString &search)
{
    const QString text = search.trimmed();
    // A blank search or "*" shows every device.
    return text.isEmpty() || text == u"*"_s;
}

QList<TDispositivos *> DevicesWorkflow::devicesForTiles(const QString &search) const
{
    QList<TDispositivos *> shown;
    if (!current_central)
        return shown;
    const bool all = showsAll(search);
    const QString wanted = search.trimmed().toLower();
    for (TDispositivos *device : current_central->ldispositivos) {
        // A device with a negative id that is still marked modified is hidden. For the rest, the
        // search " Lamp " matches the name "Big lamp".
        if (device->id < 0 && device->modificado)
            continue;
        if (all || device->nome.trimmed().toLower().contains(wanted))
            shown.append(device);
    }
    return shown;
}

int DevicesWorkflow::liveDeviceCount() const
{
    if (!current_central)
        return 0;
    // Devices whose ids were negated for deletion are not counted.
    return static_cast<int>(std::count_if(current_central->ldispositivos.begin(),
                                          current_central->ldispositivos.end(),
                                          [](const TDispositivos *d) { return d->id >= 0; }));
}
