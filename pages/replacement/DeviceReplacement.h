#pragma once

#include "pages/PageServices.h"

#include <QList>

class KeypadTableSource;
class ReplacementView;
class TCentral;
class TDispositivos;
class Tgerador;
class Tiavs;
class Tkeypad;

// The replacement of a bus device: the new device registers at the central and the old
// device's records (its loads, keypads or IR blaster) move to the new address; keypad
// dimmers and micro-modules get their tuning again, IR blasters have their codes sent
// again (by the IR re-send worker). Main thread.
class DeviceReplacement
{
public:
    static constexpr int TuningPauseMs = 150;
    static constexpr int IrPauseMs = 1000;
    static constexpr int IrBlasterType = 4;

    DeviceReplacement(PageServices services, ReplacementView &view, KeypadTableSource &keypads);

    // The device a registration will replace; null when none is awaited.
    TDispositivos *target() const { return m_target; }

    // "&Substituir dispositivo" on a device: the central's registrations now go to the
    // replacement; asks the central for one and shows the wait dialog. Refused with a
    // message before anything is sent: a kind of device that has no replacement procedure,
    // and an IR blaster while another one's codes are still being sent again.
    void pmiSubstituirdispositivoClick(TDispositivos *obj);
    static bool isReplaceable(int tipo);
    // The wait dialog ended without a registration (timed out, or cancelled by the user):
    // nothing is replaced by a later registration. A time-out says so.
    void waitEnded(bool timedOut);
    // The central's registration message in replacement mode (reported type, address and
    // version). Dispatches by the replaced device's type. Answers whether records moved.
    bool SubstituirDispositivos(int tipo, int mac, int versao);

private:
    void commonStep(TDispositivos *obj, int mac, int versao);
    bool SubstituirKeypad(TDispositivos *obj, int oldMac, int mac, const Tgerador *row,
                          bool tuning);
    bool substituirTipo15(TDispositivos *obj, int oldMac, int mac, const Tgerador *row);
    bool SubstituirIR(TDispositivos *obj, int oldMac, int mac);
    // Downloads the keypads of the device's link when its model has keys; false (the
    // user has been told) when the download failed.
    bool reloadKeypads(TDispositivos *obj, const Tgerador *row);
    QList<Tkeypad *> keypadsAt(TCentral *central, int mac) const;
    void moveKeypad(Tkeypad *keypad, int mac);
    void sendTuning(TDispositivos *obj, int mac);
    QString ipOf(const TDispositivos *obj) const;

    PageServices m_services;
    ReplacementView &m_view;
    KeypadTableSource &m_keypads;
    TDispositivos *m_target = nullptr;
};
