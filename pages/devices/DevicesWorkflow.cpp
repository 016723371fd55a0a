/*
 * Holds the devices page's logic for the opened central. ADICIONAR sends a registration request
 * and blocks in the modal wait dialog; a registration arriving meanwhile creates the device
 * through add_new_dispositivo, which closes the dialog. addNewDispositivo then either refuses
 * because a configuration is being written, or asks the central to connect. REGISTRAR NA CENTRAL
 * records the central's IP so that the centralConnected connection made in the constructor can set
 * m_centralAnswered, then waits for it. Deletion negates ids and marks rows modified, while rows
 * with id 0 are only dropped from memory. The tile list hides pending deletions.
 */
#include "pages/devices/DevicesWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/devices/DeviceCreation.h"
#include "pages/devices/DevicesView.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// Returns the central's first IR blaster at that address whose id is not negative, so id 0 counts
// as live and pending deletions are passed over; nullptr when there is none.
Tiavs *liveBlasterAt(const TCentral *central, int mac)
{
    for (Tiavs *blaster : central->liavs) {
        if (blaster->mac == mac && blaster->id >= 0)
            return blaster;
    }
    return nullptr;
}

} // namespace

DevicesWorkflow::DevicesWorkflow(PageServices services, DevicesView &view)
    : m_services(std::move(services)), m_view(view)
{
    // The connection's context object is the link, not this workflow, so it would outlive the
    // workflow; that is why it is kept in m_connected and disconnected in the destructor.
    m_connected = QObject::connect(&m_services.link, &CentralLink::centralConnected,
                                   &m_services.link, [this](const QString &ip) {
                                       // m_awaitedIp is set only during SalvarDispositivosClick,
                                       // and its scope guard clears it again, so a connection at
                                       // any other time is ignored.
                                       if (!m_awaitedIp.isEmpty() && ip == m_awaitedIp)
                                           m_centralAnswered = true;
                                   });
}

DevicesWorkflow::~DevicesWorkflow()
{
    QObject::disconnect(m_connected);
}

TCentral *DevicesWorkflow::central() const
{
    return m_services.session.current_central;
}

void DevicesWorkflow::AdicionarDispositivosClick()
{
    TCentral *opened = central();
    if (!opened)
        return;
    // Clears the link's substituicao flag; SalvarDispositivosClick shows its success box only
    // while that flag is false.
    m_services.link.setSubstituicao(false);
    m_services.traceLine(u"recognizing device"_s);
    m_services.pacer.wait(200);
    m_services.link.sendCommand(CentralCommands::registerDevice(), opened->IP);

    // Registrations count only while this flag is set around the modal dialog. add_new_dispositivo
    // clears it and closes the dialog with the Registered result, even when the device is then
    // refused.
    reconheceuDispositivo = true;
    const DeviceWaitEnd end = m_view.showDeviceWaitDialog();
    reconheceuDispositivo = false;
    switch (end) {
    case DeviceWaitEnd::Registered:
        // addNewDispositivo has already rebuilt the tiles without scrolling; this later rebuild
        // scrolls to the end.
        m_services.pacer.later(1000, [this] { m_view.makeScrollBoxDispositivos(true); });
        break;
    case DeviceWaitEnd::TimedOut:
        // The message takes seconds: 20000 / 1000 = 20.
        m_services.ui.showMessage(MSG_NENHUM_DISPOSITIVO_ANUNCIADO.arg(kDeviceWaitMs / 1000),
                                  MessageIcon::Warning);
        break;
    case DeviceWaitEnd::Cancelled:
        m_services.traceLine(u"device recognition cancelled"_s);
        break;
    }
}

void DevicesWorkflow::registrationReceived(int tipo, const QString &versao, int mac)
{
    if (reconheceuDispositivo)
        addNewDispositivo(tipo, versao, mac);
}

void DevicesWorkflow::addNewDispositivo(int tipo, const QString &versao, int mac)
{
    // Returns nullptr on any refusal; the tiles are still rebuilt below.
    TDispositivos *device = add_new_dispositivo(tipo, versao, mac);
    TCentral *opened = central();
    if (device && opened) {
        // Set in both branches, so a device added while a write is running is marked for sending
        // too.
        opened->enviar_configuracoes = true;
        if (m_services.link.writingConfiguration(opened)) {
            // The device is in the account and goes with the next transfer; the running
            // one keeps its step.
            refuseWhileWriting(*opened);
        } else {
            // Step and objetivo are both set to 99, and the new device is recorded in the session,
            // before the connection is requested. A failed request shows the error but still waits
            // and resets iEnvioFalho.
            opened->step = 99;
            opened->objetivo = 99;
            m_services.session.dispositivoReconhecimento = device;
            if (!m_services.link.SolicitaConexao(opened))
                m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_REG_DISP, MessageIcon::Error);
            m_services.pacer.wait(3000);
            m_services.state.iEnvioFalho = 0;
        }
    }
    m_view.makeScrollBoxDispositivos(false);
}

// Returns the id of the first account link row whose central_id matches. It returns 0 when there
// is none, and add_new_dispositivo then creates nothing.
int DevicesWorkflow::linkIdOf(const TCentral *central) const
{
    for (const Tusercentrallocal *link :
         m_services.session.current_bancodados()->lusercentrallocals) {
        if (link->central_id == central->id)
            return link->id;
    }
    return 0;
}

TDispositivos *DevicesWorkflow::add_new_dispositivo(int tipo, const QString &versao, int mac)
{
    m_services.traceLine(u"adding new device"_s);
    // Cleared first, so a second registration arriving before the dialog returns is ignored.
    reconheceuDispositivo = false;
    m_view.closeDeviceWaitDialog();
    m_services.pacer.wait(100);
    TCentral *current_central = central();
    TBancoDados *current_bancodados = m_services.session.current_bancodados();
    if (!current_central || !current_bancodados)
        return nullptr;

    // The checks run in this order: capacity, malformed message, duplicate address, unknown model,
    // missing link. The first one that fails ends the call with nullptr.
    if (!isDispositivoDisponivel(*current_central, tipo)) {
        m_services.ui.showMessage(MSG_DISP_CHEIO, MessageIcon::Error, MessageButtons::Ok, u""_s);
        return nullptr;
    }
    if (tipo < 0 || mac < 0 || versao.isEmpty()) {
        m_services.traceLine(u"malformed registration ignored"_s);
        return nullptr;
    }
    // Only live devices block the address. An existing device at mac 5 with id -12 is a pending
    // deletion, so a new device at 5 is still created.
    for (const TDispositivos *existing : current_central->ldispositivos) {
        if (existing->mac == mac && existing->id >= 0) {
            m_services.ui.showMessage(MSG_DISPOSITIVO_JA_CADASTRADO.arg(mac).arg(existing->nome),
                                      MessageIcon::Warning);
            return nullptr;
        }
    }
    const Tgerador *row = findGerador(*current_bancodados, tipo, versao);
    if (!row) {
        m_services.ui.showMessage(MSG_DISPOSITIVO_DESCONHECIDO.arg(tipo).arg(versao),
                                  MessageIcon::Warning);
        return nullptr;
    }
    const int linkId = linkIdOf(current_central);
    if (linkId == 0)
        return nullptr;
    return createDevice(*current_bancodados, *current_central, *row, mac, linkId,
                        m_services.state.settings.sistema);
}

void DevicesWorkflow::SalvarDispositivosClick()
{
    TCentral *opened = central();
    if (!opened)
        return;
    if (m_services.link.writingConfiguration(opened)) {
        refuseWhileWriting(*opened);
        return;
    }
    m_services.traceLine(u"registering at the box"_s);
    m_services.pacer.wait(200);
    opened->step = 1;
    opened->objetivo = 11;
    // Whether the central opens its configuration connection once it was asked to.
    m_awaitedIp = opened->IP;
    m_centralAnswered = false;
    // Runs on every return below, so later connections stop setting m_centralAnswered.
    const auto stopAwaiting = qScopeGuard([this] { m_awaitedIp.clear(); });
    if (!m_services.link.SolicitaConexao(opened)) {
        m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_REG_DISP, MessageIcon::Error);
        return;
    }
    m_services.pacer.wait(kRegisterWaitMs);
    m_services.state.iEnvioFalho = 0;
    // If the central connected during the first kRegisterWaitMs wait, waitForCentral is skipped.
    const CentralWait outcome =
        m_centralAnswered ? CentralWait::Connected : waitForCentral(*opened);
    if (outcome == CentralWait::TimedOut) {
        m_services.ui.showMessage(MSG_CENTRAL_NAO_RESPONDEU.arg(opened->nome), MessageIcon::Error);
        return;
    }
    if (outcome == CentralWait::Cancelled) {
        // The central was asked for its whole configuration: one that connects after all
        // would get it although the user gave up, so nothing is due any more.
        opened->objetivo = -1;
        return;
    }
    // With the substituicao flag set, success ends silently.
    if (!m_services.link.substituicao())
        m_services.ui.showMessage(SISTEMA_MENSAGEM_DISP_REGISTRADO, MessageIcon::Information);
}

void DevicesWorkflow::refuseWhileWriting(const TCentral &central)
{
    m_services.traceLine(u"central is receiving its configuration: "_s + central.IP);
    m_services.ui.showMessage(MSG_CENTRAL_RECEBENDO_CONFIGURACAO.arg(central.nome),
                              MessageIcon::Warning);
}

// Counting starts at the 2000 ms already waited and steps by 1000 while below 15000. That gives at
// most 13 steps, showing 2 of 15 up to 14 of 15 seconds. m_centralAnswered and cancellation are
// checked again before every step.
DevicesWorkflow::CentralWait DevicesWorkflow::waitForCentral(const TCentral &central)
{
    // The central normally connects within the first wait; a switched-off one never does,
    // so the wait goes on in steps the user can follow, or stop, and then ends with a
    // message.
    UserInteraction &ui = m_services.ui;
    const auto cancelled = [&ui] { return ui.waitCancelled(); };
    ui.showCancellableWait(MSG_AGUARDANDO_CENTRAL.arg(central.nome));
    for (int waited = kRegisterWaitMs;
         !m_centralAnswered && !cancelled() && waited < kCentralAnswerMs; waited += kWaitStepMs) {
        ui.setWaitDetail(MSG_TEMPO_ESPERA.arg(waited / 1000).arg(kCentralAnswerMs / 1000));
        m_services.pacer.waitTakingInput(kWaitStepMs, cancelled);
    }
    const bool userCancelled = cancelled();
    ui.closeWait();
    // A central that connected is registered even if CANCELAR came in the same moment.
    if (m_centralAnswered)
        return CentralWait::Connected;
    if (userCancelled) {
        m_services.traceLine(u"waiting for the central cancelled: "_s + central.IP);
        return CentralWait::Cancelled;
    }
    m_services.traceLine(u"central did not connect: "_s + central.IP);
    return CentralWait::TimedOut;
}

void DevicesWorkflow::ScrollBoxDispositivosItensOnClick(TDispositivos *device)
{
    Session &session = m_services.session;
    // The previous device is kept in old_dispositivo while the dialog is open and cleared
    // afterwards.
    session.old_dispositivo = session.current_dispositivo;
    session.current_dispositivo = device;
    switch (device->tipo) {
    // Types 2 and 24 open the keypad dialog.
    case 2:
    case 24:
        m_view.openKeypadDialog(device);
        break;
    case 4: {
        Tiavs *blaster =
            device->central_pai ? liveBlasterAt(device->central_pai, device->mac) : nullptr;
        // current_iav is set even when no live blaster exists. In that case it becomes nullptr and
        // nothing opens.
        session.current_iav = blaster;
        if (!blaster)
            break;
        // The blaster takes the device's name before its remote controls open.
        blaster->nome = device->nome;
        m_services.pacer.wait(700);
        m_view.openRemoteControls(blaster);
        break;
    }
    case 10:
        // The command is sent only when the device has a parent central, but the radio motors view
        // opens either way.
        if (device->central_pai)
            m_services.link.sendCommand(CentralCommands::registerMvx(), device->central_pai->IP);
        m_view.openRadioMotors(device);
        break;
    default:
        break;
    }
    session.old_dispositivo = nullptr;
}

// Here the blaster comes from liveBlasterAt, so its id is 0 or positive. A positive blaster's rows
// go through remove: positive ids become modified deletions, negative ones are left alone, and id
// 0 rows are deleted from their lists. For example, IR ids {7, 0, -3} become {-7}, the 0 row is
// gone, and -3 is untouched.
void DevicesWorkflow::removeIrBlaster(Tiavs *blaster)
{
    if (blaster->id != 0) {
        blaster->id = -blaster->id;
        blaster->modificado = true;
        // Only live rows become deletions: one already pending stays so (negating it
        // again would send it as an update), and one never uploaded only leaves memory.
        const auto remove = [](auto *row) {
            if (row->id > 0) {
                row->id = -row->id;
                row->modificado = true;
            }
            return row->id == 0;
        };
        for (Tiavscanais *channel : blaster->liavscanais) {
            // The loops walk backwards so that Delete(i) does not shift rows that have not been
            // visited yet.
            for (int i = channel->liavsirs.Count() - 1; i >= 0; --i) {
                if (remove(channel->liavsirs.Items(i)))
                    channel->liavsirs.Delete(i);
            }
        }
        for (int i = blaster->liavscanais.Count() - 1; i >= 0; --i) {
            if (remove(blaster->liavscanais.Items(i)))
                blaster->liavscanais.Delete(i);
        }
        return;
    }
    // A blaster with id 0 never reached the service, so its channels, its IRs and the blaster
    // itself are only removed from memory.
    for (Tiavscanais *channel : blaster->liavscanais)
        channel->liavsirs.Clear();
    blaster->liavscanais.Clear();
    if (blaster->central_pai)
        blaster->central_pai->liavs.Remove(blaster);
}

bool DevicesWorkflow::isDeletable(const TDispositivos *device)
{
    // Addresses 0, 1, 2 and negative ones are kept.
    return device->mac > 2;
}

void DevicesWorkflow::ApagaItemDispositivo(TDispositivos *device)
{
    if (!isDeletable(device))
        return;
    Session &session = m_services.session;
    // The session's current central switches to the device's parent, with the previous one kept in
    // old_central. ptodelete stays set until the deferred rebuild.
    session.ptodelete = device;
    session.old_central = session.current_central;
    session.current_central = device->central_pai;
    TCentral *current_central = session.current_central;
    Tiavs *blaster = nullptr;
    if (device->tipo == 4 && current_central)
        blaster = liveBlasterAt(current_central, device->mac);

    // Read before the negation. A device with id 0 stays 0 and is removed from the central's list;
    // an uploaded one stays in the list as a modified deletion.
    const bool uploaded = device->id != 0;
    device->id = -device->id;
    device->modificado = true;
    m_services.traceLine(u"deleting device: "_s + device->nome);
    if (current_central) {
        if (!uploaded)
            current_central->ldispositivos.Remove(device);
        // The device's keypads go with it, as an IR blaster's rows do: an uploaded one
        // becomes a deletion, one already pending stays so (negating it again would send
        // it as an update), and one that never reached the service only leaves memory
        // (else the next upload would create it for a device that no longer exists).
        for (int i = current_central->lkeypads.Count() - 1; i >= 0; --i) {
            Tkeypad *keypad = current_central->lkeypads.Items(i);
            if (keypad->mac != device->mac)
                continue;
            if (keypad->id > 0) {
                keypad->id = -keypad->id;
                keypad->modificado = true;
            } else if (keypad->id == 0) {
                current_central->lkeypads.Delete(i);
            }
        }
    }
    if (blaster)
        removeIrBlaster(blaster);

    // After 300 ms the tiles are rebuilt and ptodelete is cleared.
    m_services.pacer.later(300, [this] {
        m_view.makeScrollBoxDispositivos(false);
        m_services.session.ptodelete = nullptr;
    });
}

void DevicesWorkflow::renameDevice(TDispositivos *device, const QString &nome)
{
    device->nome = nome;
    device->modificado = true;
    if (!device->central_pai)
        return;
    // Keypads at the device's address take the same name and are marked modified. Without a parent
    // central only the device is renamed.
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
    // For example, "  *  " trims to "*" and shows everything.
    return text.isEmpty() || text == u"*"_s;
}

QList<TDispositivos *> DevicesWorkflow::devicesForTiles(const QString &search) const
{
    QList<TDispositivos *> shown;
    const TCentral *current_central = central();
    if (!current_central)
        return shown;
    const bool all = showsAll(search);
    const QString wanted = search.trimmed().toLower();
    for (TDispositivos *device : current_central->ldispositivos) {
        // Only modified rows with a negative id are hidden.
        if (device->id < 0 && device->modificado)
            continue;
        // A search of " Sala " becomes "sala" and matches a device named "Sala de estar".
        if (all || device->nome.trimmed().toLower().contains(wanted))
            shown.append(device);
    }
    return shown;
}

int DevicesWorkflow::liveDeviceCount() const
{
    const TCentral *current_central = central();
    if (!current_central)
        return 0;
    // Devices with id 0, which were never uploaded, are counted as live.
    return static_cast<int>(std::count_if(current_central->ldispositivos.begin(),
                                          current_central->ldispositivos.end(),
                                          [](const TDispositivos *d) { return d->id >= 0; }));
}
