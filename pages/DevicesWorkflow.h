#pragma once

#include "pages/PageContext.h"

#include <QList>
#include <QString>

#include <functional>

class TCentral;
class TDispositivos;
class TBancoDados;
class Tiavs;

// What the devices page does with the records of the opened central, without widgets:
// registering a device that announces itself, creating it with its loads, keys and IR
// blaster record, sending the devices to the central, opening, deleting, renaming and
// filtering devices. The window (or kivoctl) supplies the LAN, the wait dialog and the
// page changes through the hooks. Everything runs on the main thread.
class DevicesWorkflow
{
public:
    struct Hooks
    {
        // A text command to the central's IP (TMainKivo::DirectUDPIPMessage).
        std::function<void(const QString &command, const QString &ip)> sendToCentral;
        // Asks the central to connect for its configuration (MainWindowLan::SolicitaConexao);
        // false when that could not be started.
        std::function<bool(TCentral *central)> SolicitaConexao;
        // The replacement flag of the LAN link (TMainKivo::bSubstituicao).
        std::function<bool()> substituicao;
        std::function<void(bool)> setSubstituicao;
        // Resets the transfer's failed-sending counter.
        std::function<void()> resetFailedSendings;
        // The device wait dialog, shown modally; answers true when a registration closed
        // it. closeDeviceWaitDialog closes it with that result.
        std::function<bool()> showDeviceWaitDialog;
        std::function<void()> closeDeviceWaitDialog;
        // Page side: rebuild the tiles (scrolled to the end after a registration).
        std::function<void(bool scrollToEnd)> makeScrollBoxDispositivos;
        // Opening a device by kind.
        std::function<void(TDispositivos *)> openKeypadDialog;
        std::function<void(Tiavs *)> openRemoteControls;
        std::function<void(TDispositivos *)> openRadioMotors;
    };

    DevicesWorkflow(PageContext context, Hooks hooks);

    // The run's settings; the window refreshes them when they change (login, full mode).
    PageContext &context() { return m_ctx; }

    TBancoDados *current_bancodados = nullptr;
    TCentral *current_central = nullptr;
    TCentral *old_central = nullptr;
    TDispositivos *current_dispositivo = nullptr;
    TDispositivos *old_dispositivo = nullptr;
    TDispositivos *dispositivoReconhecimento = nullptr; // the device created last
    TDispositivos *objDispositivoSubstituicao = nullptr;
    TDispositivos *ptodelete = nullptr;
    Tiavs *current_iav = nullptr;
    // True while the device wait dialog is shown: only then do registrations count.
    bool reconheceuDispositivo = false;

    // "ADICIONAR": asks the central for a registration and waits for it in the dialog.
    void AdicionarDispositivosClick();
    // A registration message of the central (main thread, after the datagram's handling):
    // ignored unless the wait dialog is shown.
    void registrationReceived(int tipo, const QString &versao, int mac);
    void addNewDispositivo(int tipo, const QString &versao, int mac);
    TDispositivos *add_new_dispositivo(int tipo, const QString &versao, int mac);

    // "REGISTRAR NA CENTRAL".
    void SalvarDispositivosClick();
    // Double click on a tile.
    void ScrollBoxDispositivosItensOnClick(TDispositivos *device);
    // The tile's delete marker; the central's own devices (addresses 1 and 2) stay.
    void ApagaItemDispositivo(TDispositivos *device);
    static bool isDeletable(const TDispositivos *device);
    // The tile's name editor was committed.
    void renameDevice(TDispositivos *device, const QString &nome);

    // The devices to show: all but pending deletions, or with a search text (trimmed, not
    // "*") those whose name contains it, ignoring case.
    QList<TDispositivos *> devicesForTiles(const QString &search = {}) const;
    static bool showsAll(const QString &search);
    int liveDeviceCount() const;

private:
    int linkIdOf(const TCentral *central) const;
    void removeIrBlaster(Tiavs *blaster);

    PageContext m_ctx;
    Hooks m_hooks;
};
