#pragma once

#include "pages/PageServices.h"

class DimmerSelections;
class KeypadView;
class TCargas;
class TDispositivos;
class TPropriedadeDimmer;
class TVelocidadeDimmerizacao;

// The keypad dimmer dialog without widgets: which dimmer kinds and speed the boxes show
// for the device's first two loads, and "SALVAR E TESTAR", which sends the kinds and the
// speed to the device through its central, stores them in the loads for the next upload
// and switches both loads off, fully on and off again so the user sees the result.
// The boxes show what the account holds, and only a valid kind in each box is ever sent:
// the commands carry both loads, so an empty box would overwrite the other load's tuning
// on the device. Main thread; the waits go through the pacer.
class KeypadTuningWorkflow
{
public:
    static constexpr int RangeWaitMs = 200;
    static constexpr int TestStepMs = 2000;
    static constexpr int MessageTimerMs = 5000;
    static constexpr int TestLevel = 249;

    // The three boxes' positions; -1 is no selection.
    struct Selection
    {
        int carga1 = -1;
        int carga2 = -1;
        int velocidade = -1;
    };

    // What "SALVAR E TESTAR" did.
    enum class Save {
        Sent,    // sent to the device and stored
        NotSent, // stored only: the central was not found on the LAN in this run
        Refused, // a load box without a valid kind: nothing sent or stored, the user told
    };

    KeypadTuningWorkflow(PageServices services, KeypadView &view);

    TDispositivos *dispositivo = nullptr;

    // Whether a dimmer can be set to this offset and range: a kind dims from its offset
    // over its range within the one-byte level, and a range of 0 dims nothing (the
    // entry for no chosen kind, a load never tuned).
    static bool isValidKind(int offset, int range);

    // The boxes' selections when the dialog shows: the first entries that match the
    // loads' offset and range, and the speed whose value is the first load's speed. A
    // load holding valid values that no kind of the catalogue has gets an entry of its
    // own in its box, showing them.
    Selection FormShow(DimmerSelections &lists);
    // "SALVAR E TESTAR" with the boxes as they stand. Without a valid kind in both load
    // boxes nothing is sent or stored and the user is told which load wants one. When the
    // central was not found on the LAN in this run the loads are still stored, and the
    // user is told that nothing reached the device.
    Save btnSalvarClick(const DimmerSelections &lists, const Selection &selection);
    // The end of the message timer: both loads off once more, and the line hides.
    void tmrMensagemTimer();
    // The dialog closes: a message timer still running goes with it, so its last command
    // goes out now.
    void FormClose();

    // The text the information line shows after a save that could not be sent.
    static QString notSentText();

private:
    TCargas *load(int position) const;
    QString centralIp() const;
    void sendOff();
    void sendLevel(int level);

    PageServices m_services;
    KeypadView &m_view;
    // A save has started the message timer, whose last command has not gone yet.
    bool m_finalOffPending = false;
};
