#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QMetaObject>
#include <QString>

class DevicesView;
class TCentral;
class TDispositivos;
class TBancoDados;
class Tiavs;

// What the devices page does with the records of the opened central (the session's
// current central), without widgets: registering a device that announces itself,
// creating it with its loads, keys and IR blaster record, sending the devices to the
// central, opening, deleting, renaming and filtering devices. Everything runs on the
// main thread.
class DevicesWorkflow
{
public:
    DevicesWorkflow(PageServices services, DevicesView &view);
    ~DevicesWorkflow();
    DevicesWorkflow(const DevicesWorkflow &) = delete;
    DevicesWorkflow &operator=(const DevicesWorkflow &) = delete;

    // Set by a left click on a tile's background, and in full mode by a right or middle
    // press: the device a replacement would replace.
    TDispositivos *objDispositivoSubstituicao = nullptr;
    // True while the device wait dialog is shown: only then do registrations count.
    bool reconheceuDispositivo = false;

    // "ADICIONAR": asks the central for a registration and waits for it in the dialog.
    void AdicionarDispositivosClick();
    // A registration message of the central (main thread, after the datagram's handling):
    // ignored unless the wait dialog is shown.
    void registrationReceived(int tipo, const QString &versao, int mac);
    void addNewDispositivo(int tipo, const QString &versao, int mac);
    TDispositivos *add_new_dispositivo(int tipo, const QString &versao, int mac);

    // "REGISTRAR NA CENTRAL": asks the central to connect for its configuration. When it
    // has not connected after the first wait, the wait pop-up shows how long the program
    // has waited, up to kCentralAnswerMs, and a central that never connects ends with a
    // message instead of the success box. The user may cancel that wait: it then ends
    // without a message, and the request is withdrawn so that a central connecting later
    // is sent nothing. A central whose configuration is being written is not asked (nor
    // is it for a new device): the user is told to try again once that ends.
    void SalvarDispositivosClick();
    static constexpr int kRegisterWaitMs = 2000;
    static constexpr int kCentralAnswerMs = 15000;
    static constexpr int kWaitStepMs = 1000;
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
    TCentral *central() const;
    int linkIdOf(const TCentral *central) const;
    enum class CentralWait { Connected, TimedOut, Cancelled };
    CentralWait waitForCentral(const TCentral &central);
    // A central whose configuration is being written is asked nothing: the user is told.
    void refuseWhileWriting(const TCentral &central);
    void removeIrBlaster(Tiavs *blaster);

    PageServices m_services;
    DevicesView &m_view;
    // The central REGISTRAR NA CENTRAL waits for, and whether it has connected.
    QString m_awaitedIp;
    bool m_centralAnswered = false;
    QMetaObject::Connection m_connected;
};
