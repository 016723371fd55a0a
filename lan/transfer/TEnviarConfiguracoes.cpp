/*
 * Writes one central's configuration from a worker thread: start() runs Execute() there, and once
 * a central is set, Mostra() takes either the single-device path or the numbered steps. Every read
 * or write of the central's records, every status text and most sends go through ui(), which hands
 * the work to the database's thread while the worker waits; pauses and a few sends run on the
 * worker itself. at() decides from the central's step and objetivo whether a step is due and
 * tracks whether steps ran in order, and advance() moves the step on. Conectado, cleared by stop()
 * or by a refused hand-off, ends the sequence before its next step.
 */
#include "lan/transfer/TEnviarConfiguracoes.h"

#include "app/Clock.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/ThreadHandOff.h"
#include "lan/CentralCommands.h"
#include "lan/transfer/TransferEncoding.h"
#include "lan/transfer/TransferTransport.h"
#include "model/EstruturaDeDados.h"

namespace {

// The step value that selects the single-device path instead of steps 1 to kLastStep; Mostra also
// requires objetivo to reach it.
constexpr int kSingleDevice = 99;
// The last numbered step: only a worker that reaches it in order, with step and objetivo both
// still at this value, concludes the sequence.
constexpr int kLastStep = 11;

} // namespace

TEnviarConfiguracoes::TEnviarConfiguracoes(TransferServices services, const Clock &clock,
                                           QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_clock(clock)
{}

TEnviarConfiguracoes::~TEnviarConfiguracoes()
{
    // Joining here keeps the thread's lambda, which captures this, from outliving the object.
    wait();
}

void TEnviarConfiguracoes::start()
{
    // A thread of the standard library, so that the join before the worker is deleted
    // orders its last writes for ThreadSanitizer.
    m_thread = std::thread([this] {
        Execute();
        emit finished();
    });
}

void TEnviarConfiguracoes::wait()
{
    // False before start() and after a first join, so wait() may be called again, as the
    // destructor does.
    if (m_thread.joinable())
        m_thread.join();
}

void TEnviarConfiguracoes::setCentral(TCentral *aCentral)
{
    _central = aCentral;
    _current_bancodados = aCentral ? aCentral->bancodados_pai : nullptr;
    IP = aCentral ? aCentral->IP : QString();
}

void TEnviarConfiguracoes::stop()
{
    // Clearing Conectado makes every later at() return false and the final check return early, so
    // no further step starts; the pause under way still completes.
    Conectado = false;
    m_stopping = true;
}

void TEnviarConfiguracoes::Execute()
{
    if (_central)
        Mostra();
}

void TEnviarConfiguracoes::ui(const std::function<void()> &work)
{
    if (m_services.uiContext) {
        // When run returns false, Conectado is cleared, so at() refuses every later step.
        if (!m_services.uiContext->run(work, m_stopping))
            Conectado = false;
    } else {
        work();
    }
}

void TEnviarConfiguracoes::show(const QString &text)
{
    if (m_services.TextoGeral)
        ui([&] { m_services.TextoGeral(text); });
}

void TEnviarConfiguracoes::deliver(const TransferMessage &message)
{
    if (!message.isClock) {
        m_services.transport.send(IP, message);
        return;
    }
    // The clock bytes are made at the moment of sending, so the pauses queued before this message
    // do not age the time it carries.
    m_services.transport.send(IP, TransferEncoding::stamped(message, m_clock.now()));
}

void TEnviarConfiguracoes::sendOnUi(const TransferMessage &message)
{
    ui([&] { deliver(message); });
}

void TEnviarConfiguracoes::sendHere(const TransferMessage &message)
{
    deliver(message);
}

void TEnviarConfiguracoes::sendAll(const QList<TransferMessage> &messages)
{
    for (const TransferMessage &message : messages) {
        // For these messages the pause also runs inside the handed-off work, holding the
        // database's thread for the send and its wait; other messages are sent there and paused on
        // the worker.
        if (message.waitOnUiThread) {
            ui([&] {
                deliver(message);
                m_services.pacer.wait(message.waitAfter);
            });
        } else {
            sendOnUi(message);
            pause(message.waitAfter);
        }
    }
}

void TEnviarConfiguracoes::pause(int ms)
{
    m_services.pacer.wait(ms);
}

bool TEnviarConfiguracoes::at(int step)
{
    if (!Conectado)
        return false;
    bool due = false;
    // A step is due only when the central stands exactly at it and objetivo reaches it; with
    // objetivo 2, step 2 runs, advance leaves step at 2, and steps 3 to 11 are skipped.
    ui([&] { due = _central->step == step && _central->objetivo >= step; });
    // A first due step counts as in order whatever its number, so a central that starts at step 4
    // and runs 4 to 11 still concludes; step 2 followed by step 4 clears m_inOrder for good.
    if (due) {
        // A step other than the one after the last this worker ran means that something
        // else moved the central's step: this worker's sequence is no longer whole.
        m_inOrder = m_inOrder && (m_lastStepRun == 0 || step == m_lastStepRun + 1);
        m_lastStepRun = step;
    }
    return due;
}

void TEnviarConfiguracoes::advance(int ms)
{
    // The pause runs before the step moves; the step rises by one only while the central is
    // connected and below objetivo, so at objetivo it stays and every higher at() fails.
    pause(ms);
    ui([&] {
        if (_central->conectado && _central->step < _central->objetivo)
            ++_central->step;
    });
}

void TEnviarConfiguracoes::delete_outputs()
{
    // Each delete_ method sends one TCP command through the database's thread with no pause of its
    // own; the callers pace between them.
    sendOnUi(TransferMessage::tcp(CentralCommands::deleteOutputConfig()));
}

void TEnviarConfiguracoes::delete_inputs()
{
    sendOnUi(TransferMessage::tcp(CentralCommands::deleteInputConfig()));
}

void TEnviarConfiguracoes::delete_monitoramento()
{
    sendOnUi(TransferMessage::tcp(CentralCommands::deleteMeasureConfig()));
}

void TEnviarConfiguracoes::delete_task_cenas()
{
    sendOnUi(TransferMessage::tcp(CentralCommands::deleteTaskConfig()));
}

void TEnviarConfiguracoes::delete_cenas()
{
    sendOnUi(TransferMessage::tcp(CentralCommands::deleteAllCenas()));
}

void TEnviarConfiguracoes::send_output()
{
    QList<TransferMessage> messages;
    // The messages are built on the database's thread, where records may be read, and sendAll then
    // sends and paces them one by one.
    ui([&] { messages = TransferEncoding::send_output(*_central, m_services.limit_channel_mvx); });
    sendAll(messages);
}

void TEnviarConfiguracoes::send_monitoramento()
{
    QList<TransferMessage> messages;
    ui([&] { messages = TransferEncoding::send_monitoramento(*_central); });
    sendAll(messages);
}

void TEnviarConfiguracoes::send_ecogrid()
{
    QList<TransferMessage> messages;
    ui([&] { messages = TransferEncoding::send_ecogrid(*_central); });
    sendAll(messages);
}

void TEnviarConfiguracoes::send_interface_acesso()
{
    QList<TransferMessage> messages;
    ui([&] { messages = TransferEncoding::send_interface_acesso(*_central); });
    sendAll(messages);
}

void TEnviarConfiguracoes::send_task_cenas()
{
    QList<TransferMessage> messages;
    ui([&] { messages = TransferEncoding::send_task_cenas(*_central); });
    sendAll(messages);
}

void TEnviarConfiguracoes::send_input()
{
    QList<TransferMessage> messages;
    ui([&] { messages = TransferEncoding::send_input(*_central); });
    sendAll(messages);
}

void TEnviarConfiguracoes::send_input_cenas()
{
    QList<TransferMessage> messages;
    // Building this list also sorts each keypad's keys and codes in the records, one more reason
    // it runs on the database's thread.
    ui([&] { messages = TransferEncoding::send_input_cenas(*_central); });
    sendAll(messages);
}

void TEnviarConfiguracoes::send_cenas()
{
    QList<TransferMessage> messages;
    ui([&] { messages = TransferEncoding::send_cenas(*_central); });
    sendAll(messages);
}

void TEnviarConfiguracoes::Mostra()
{
    bool singleDevicePath = false;
    ui([&] {
        singleDevicePath = _central->step == kSingleDevice && _central->objetivo >= kSingleDevice;
    });
    if (singleDevicePath && Conectado)
        singleDevice();
    // Runs after the single-device path too; that path leaves objetivo at −1, so no step is due
    // and the final check returns.
    fullSequence();
}

void TEnviarConfiguracoes::singleDevice()
{
    // The ID command, the device's output and the clearing of the registered device run in one
    // hand-off, pauses included, so the device that is read is the device that is cleared.
    ui([&] {
        deliver(TransferMessage::tcp(CentralCommands::idCentral(_central->indice)));
        m_services.pacer.wait(500);
        // Two registrations in quick succession may leave no device for the later
        // connection: then only the central's number and the release are sent.
        const TDispositivos *device =
            m_services.dispositivoReconhecimento ? *m_services.dispositivoReconhecimento : nullptr;
        for (const TransferMessage &message :
             TransferEncoding::send_outputIndividual(device, m_services.limit_channel_mvx)) {
            deliver(message);
            m_services.pacer.wait(message.waitAfter);
        }
        _central->objetivo = -1;
        if (m_services.dispositivoReconhecimento)
            *m_services.dispositivoReconhecimento = nullptr;
    });
    pause(1000);
    sendOnUi(TransferMessage::tcp(CentralCommands::exitConfig()));
}

void TEnviarConfiguracoes::fullSequence()
{
    // Step 1 clears every table, 500 ms apart and 1000 ms after the last, before writing the
    // outputs.
    if (at(1)) {
        show(LB_PREPARANDO_DISPOSITIVOS);
        delete_outputs();
        pause(500);
        delete_inputs();
        pause(500);
        delete_monitoramento();
        pause(500);
        delete_interface_acesso();
        pause(500);
        delete_task_cenas();
        pause(500);
        delete_cenas();
        pause(1000);
        show(LB_CONFIGURANDO_DISPOSITIVOS);
        send_output();
        advance(2000);
    }
    if (at(2)) {
        delete_monitoramento();
        pause(1000);
        show(LB_CONFIGURANDO_MEDICOES);
        send_monitoramento();
        advance(2000);
    }
    if (at(3)) {
        show(LB_CONFIGURANDO_VEXGRID);
        send_ecogrid();
        advance(2000);
    }
    if (at(4)) {
        show(LB_PREPARANDO_IAT);
        pause(1000);
        show(LB_CONFIGURANDO_IAT);
        send_interface_acesso();
        advance(2000);
    }
    if (at(5)) {
        show(LB_PREPARANDO_AGENDAMENTO_CENAS);
        delete_task_cenas();
        pause(1000);
        show(LB_CONFIGURANDO_AGENDAMENTO_CENAS);
        send_task_cenas();
        advance(2000);
    }
    if (at(6)) {
        show(LB_PREPARANDO_KEYPADS);
        delete_inputs();
        pause(1000);
        show(LB_DEFININDO_KEYPADS);
        send_input();
        advance(2000);
    }
    if (at(7)) {
        show(LB_CONFIGURANDO_KEYPADS);
        send_input_cenas();
        advance(2000);
    }
    if (at(8)) {
        show(LB_PREPARANDO_CENAS);
        delete_cenas();
        show(LB_AGUARDANDO_RECONEXAO);
        // Step 8 only deletes the scenes, then waits 5000 ms, the longest pause of the sequence,
        // before the scene writes of step 9.
        advance(5000);
    }
    if (at(9)) {
        show(LB_DEFININDO_CENAS);
        send_cenas();
        advance(2000);
    }
    if (at(10)) {
        int indice = 0;
        // The index is read on the database's thread; the ID command then goes out from the
        // worker, which does not hold that thread.
        ui([&] { indice = _central->indice; });
        sendHere(TransferMessage::tcp(CentralCommands::idCentral(indice)));
        advance(1000);
    }
    if (at(kLastStep)) {
        show(LB_SALVANDO_CONFIGURACOES);
        sendHere(TransferMessage::tcp(CentralCommands::saveConfig2Flash()));
        advance(1000);
    }

    // A stop or a refused hand-off ends the sequence here, with no conclusion text and no release.
    if (!Conectado)
        return;
    // Only a sequence that this worker ran step after step to the last is concluded: a
    // central that has already ended, whose connection was asked for something else, or
    // whose step was moved under the worker, is not told "done".
    if (!m_inOrder || m_lastStepRun != kLastStep)
        return;
    bool finished = false;
    // Step and objetivo must both still equal kLastStep; an objetivo changed during the run blocks
    // the conclusion.
    ui([&] { finished = _central->objetivo == kLastStep && _central->step == kLastStep; });
    if (!finished)
        return;
    show(LB_CONCLUINDO);
    show(LB_CONCLUIDO);
    sendHere(TransferMessage::tcp(CentralCommands::exitConfig()));
    // objetivo −1 marks the transfer as ended, so a later run for this central finds no step due.
    ui([&] { _central->objetivo = -1; });
}
