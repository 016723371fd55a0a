#pragma once

#include "lan/transfer/TransferMessage.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class Clock;
class Pacer;
class TBancoDados;
class ThreadHandOff;
class TCentral;
class TDispositivos;
class TransferTransport;

// What a transfer worker is given.
struct TransferServices
{
    TransferTransport &transport;
    // Every pause of the sequence.
    Pacer &pacer;
    // The hand-off to the thread that owns the account database: record access, status
    // texts and most sends run there while the worker waits. Unset when a test runs a
    // worker by itself: they then run on the calling thread.
    ThreadHandOff *uiContext = nullptr;
    // Shows a status text on the conclusion page; called on that same thread. Unset in
    // tests that do not read the texts.
    std::function<void(const QString &)> TextoGeral{};
    // Channels announced by a radio-motor transmitter.
    int limit_channel_mvx = 0;
    // The device registered last, waiting for its output configuration (the single
    // device path takes and clears it); read on the database's thread. Unset in tests
    // without a registered device.
    TDispositivos **dispositivoReconhecimento = nullptr;
};

// Writes the configuration of one central into it over the connection the central has
// just opened: either the output of one newly registered device (step 99), or the whole
// sequence of steps 1 to 11 in one pass, ending with the save to flash and the release
// of the central. Nothing waits for an answer; the pauses are the only pacing.
//
// Records are only read and written on the database's thread (through onUiThread), so a
// transfer never races the window or another transfer; the worker's own thread only
// sends and waits.
class TEnviarConfiguracoes : public QObject
{
    Q_OBJECT

public:
    // clock gives the local time of the clock message, read as it is sent.
    TEnviarConfiguracoes(TransferServices services, const Clock &clock, QObject *parent = nullptr);
    // Waits for the sequence's thread, if one was started.
    ~TEnviarConfiguracoes() override;

    // Runs the sequence once on a thread of its own; finished() follows from that thread.
    void start();
    // Waits until that thread has ended.
    void wait();

    // Stores the central, its account database and its address.
    void setCentral(TCentral *aCentral);
    TCentral *getCentral() const { return _central; }

    // Runs the sequence once.
    void Execute();
    void Mostra();

    // Ends the sequence before its next step and gives up calls to the database's
    // thread that have not begun (the program is closing); the pause under way finishes.
    void stop();
    const std::atomic<bool> &stopping() const { return m_stopping; }

    // The table operations: each hands its sends to the database's thread and paces them.
    void delete_outputs();
    void delete_inputs();
    void delete_monitoramento();
    void delete_interface_acesso() {}
    void delete_task_cenas();
    void delete_cenas();
    void send_output();
    void send_monitoramento();
    void send_ecogrid();
    void send_interface_acesso();
    void send_task_cenas();
    void send_input();
    void send_input_cenas();
    void send_cenas();

signals:
    // The sequence started by start() has ended (emitted on the sequence's thread).
    void finished();

private:
    void ui(const std::function<void()> &work);
    void show(const QString &text);
    // Puts one message on the wire now; a clock message gets the injected clock's time.
    void deliver(const TransferMessage &message);
    void sendOnUi(const TransferMessage &message);
    void sendHere(const TransferMessage &message);
    void sendAll(const QList<TransferMessage> &messages);
    void pause(int ms);
    bool at(int step);
    void advance(int ms);
    void singleDevice();
    void fullSequence();

    TransferServices m_services;
    const Clock &m_clock;
    TCentral *_central = nullptr;
    TBancoDados *_current_bancodados = nullptr;
    std::atomic<bool> Conectado{true};
    std::atomic<bool> m_stopping{false};
    // The step this worker ran last (0 before any), and whether each step it ran came
    // right after the one before; the sequence's thread only.
    int m_lastStepRun = 0;
    bool m_inOrder = true;
    QString IP;
    std::thread m_thread;
};
