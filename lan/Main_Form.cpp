/*
 * Owns the UDP sender, the listener and the TCP server. Each received datagram goes through
 * UDPServerUDPRead, which classifies it once and fans it out through signals. Outgoing texts are
 * framed by LanFraming. sendDatagram shows failures in a box, while trace lines and TCP writes
 * only log them. Connection events arrive on connection threads and run against m_host on the main
 * thread through m_mainThread, which checks m_stopping so those threads can give up at shutdown.
 */
#include "lan/Main_Form.h"

#include "app/Clock.h"
#include "app/UserInteraction.h"
#include "lan/CentralAnswers.h"
#include "lan/CentralCommands.h"
#include "lan/LanFraming.h"

#include <QThread>

using namespace Qt::StringLiterals;

// The listener's initialiser uses m_sender, and the TCP server's initialiser uses m_endpoints.
// Both are declared earlier, so they are built first.
TMainKivo::TMainKivo(LanEndpoints endpoints, UserInteraction &ui, const Clock &clock,
                     QObject *parent)
    : QObject(parent), m_endpoints(std::move(endpoints)), m_ui(ui), m_clock(clock),
      m_listener(this, DatagramDispatch::ReceiveBufferSize, m_sender,
                 [this](const QByteArray &datagram, const QString &source) {
                     UDPServerUDPRead(datagram, source);
                 }),
      m_tcpServer({[this](const QString &peer) { IdTCPServerConnect(peer); },
                   [this](const QString &peer) { IdTCPServerDisconnect(peer); }},
                  m_endpoints.tcpWriteTimeoutMs)
{
    // The result is not checked here; listenerOpen() and listenerError() report it.
    m_listener.open(m_endpoints.listenAddress, m_endpoints.listenPort);
}

TMainKivo::~TMainKivo()
{
    // The listener is closed first, so no new datagram is handled while the connections shut down.
    m_listener.close();
    closeConnections();
}

void TMainKivo::closeConnections()
{
    // Threads waiting for the main thread give up, then the sockets close.
    m_stopping = true;
    m_tcpServer.stop();
}

bool TMainKivo::sendDatagram(const QByteArray &bytes, const QString &IP, quint16 port)
{
    const QString error = m_sender.send(bytes, IP, port);
    if (error.isEmpty())
        return true;
    reportSendError(error);
    return false;
}

void TMainKivo::reportSendError(const QString &error)
{
    showError(u"Send Modulos "_s + error);
}

void TMainKivo::showError(const QString &text)
{
    if (QThread::currentThread() == thread()) {
        m_ui.showMessage(text, MessageIcon::Error);
        return;
    }
    // A worker thread goes on at once; the box appears on the main thread.
    m_mainThread.post([this, text] { m_ui.showMessage(text, MessageIcon::Error); });
}

void TMainKivo::FindUDPMessage()
{
    // admit() decides whether this broadcast goes out and how many were held back before it. A
    // call that is not admitted sends nothing, and held-back discoveries are only counted in the
    // warning.
    const BroadcastCeiling::Admission admitted = m_discoveryCeiling.admit();
    if (!admitted.send)
        return;
    if (admitted.heldBack > 0)
        qWarning("%d discovery broadcasts held back (more than %d a second)", admitted.heldBack,
                 DiscoveriesPerSecond);
    sendDatagram(CentralCommands::discoveryBroadcast(), m_endpoints.broadcastAddress,
                 m_endpoints.centralPort);
}

// Trace lines are diagnostics: one that cannot be sent (no network, no route) goes to
// the log instead of a box, which at start-up would stack up before the window shows.
void TMainKivo::BroadcastUDPMessage(const QString &TheMessage)
{
    const QByteArray datagram = LanFraming::udpText(TheMessage);
    // Both classifiers are checked. A line that either one would read as an answer is refused
    // before the ceiling, so refused lines do not use up the second's allowance.
    if (!std::holds_alternative<std::monostate>(CentralAnswers::classify(TheMessage)) ||
        !std::holds_alternative<std::monostate>(DatagramDispatch::classify(datagram).message)) {
        qWarning("trace line not sent, it reads as a central's answer: %s", qPrintable(TheMessage));
        return;
    }
    const BroadcastCeiling::Admission admitted = m_traceCeiling.admit();
    if (!admitted.send)
        return;
    // The count line goes out before the admitted line, and both are sent on a single admission.
    if (admitted.heldBack > 0) {
        const QString summary =
            u"%1 trace lines not sent (more than %2 a second)"_s.arg(admitted.heldBack)
                .arg(TraceLinesPerSecond);
        qWarning("%s", qPrintable(summary));
        sendTraceLine(summary);
    }
    sendTraceLine(TheMessage);
}

void TMainKivo::sendTraceLine(const QString &line)
{
    // This goes straight to the sender rather than through sendDatagram, so a failure is logged,
    // not shown.
    const QString error = m_sender.send(LanFraming::udpText(line), m_endpoints.broadcastAddress,
                                        m_endpoints.centralPort);
    if (!error.isEmpty())
        qWarning("trace line not sent (%s): %s", qPrintable(error), qPrintable(line));
}

void TMainKivo::DirectUDPIPMessage(const QString &TheMessage, const QString &IPDirect)
{
    // A blank address is ignored here, while DirectUDPMessage passes any address on to the sender.
    if (IPDirect.trimmed().isEmpty())
        return;
    DirectUDPMessage(IPDirect, TheMessage);
}

void TMainKivo::DirectUDPMessage(const QString &IP, const QString &TheMessage)
{
    sendDatagram(LanFraming::udpText(TheMessage), IP, m_endpoints.centralPort);
}

int TMainKivo::DoSend(const QByteArray &bytes, int Size, const QString &IP)
{
    // left() stops at the end of the buffer, so with 10 bytes and Size 12 all 10 are sent and 12
    // is returned. The return is Size whether or not the send succeeded.
    sendDatagram(bytes.left(Size), IP, m_endpoints.centralPort);
    return Size;
}

void TMainKivo::DirectUDPSetTime(const QString &IP)
{
    const QByteArray message = CentralCommands::clockMessage(m_clock.now());
    // Size is the message's whole length, so DoSend sends all of it.
    DoSend(message, int(message.size()), IP);
}

void TMainKivo::DirectUDPIPMessageIAT(int MAC, const QString &IPDirect)
{
    const QByteArray message = CentralCommands::accessInterfaceClear(MAC);
    DoSend(message, int(message.size()), IPDirect);
}

void TMainKivo::DirectUDPIPMessageIATConfig(int MAC, const QString &IPDirect, int CFG)
{
    const QByteArray message = CentralCommands::accessInterfaceConfig(MAC, CFG);
    DoSend(message, int(message.size()), IPDirect);
}

void TMainKivo::DirectUDPSendSenhaIAT(int MAC, const QString &IPDirect, const QString &Senha,
                                      int Indice)
{
    const auto message = CentralCommands::accessInterfaceUserCode(MAC, Senha, Indice);
    // An empty optional means the code could not be encoded. Nothing is sent and no error is
    // shown.
    if (message)
        DoSend(*message, int(message->size()), IPDirect);
}

void TMainKivo::DirectTCPMessage(const QString &IP, const QString &TheMessage)
{
    if (IP.isEmpty())
        return;
    // tcpText trims and terminates the text, so each call becomes one command in the central's
    // stream.
    DirectTCPBufferMessage(IP, LanFraming::tcpText(TheMessage));
}

void TMainKivo::DirectTCPBufferMessage(const QString &IP, const QByteArray &bytes)
{
    // A failed write is dropped as a write to a central without a connection is: the
    // transfer goes on regardless. The connection is closed with it, so a central gives
    // at most one such line per connection, and it goes to the log only.
    const QString closed = m_tcpServer.writeToPeer(IP, bytes);
    if (!closed.isEmpty())
        qWarning("TCP write failed, %s", qPrintable(closed));
}

bool TMainKivo::startTcpServer()
{
    return m_tcpServer.listen(m_endpoints.tcpAddress, m_endpoints.tcpPort);
}

void TMainKivo::stopTcpServer()
{
    m_tcpServer.stopListening();
}

void TMainKivo::AdicionaCentral(const QString &IP, const QString &MAC, const QString &Nome,
                                const QString &Versao)
{
    // The sender's monitor records the central under its numeric IPv4 address; an address that is
    // not IPv4 reaches it as 0.
    m_sender.monitor().noteCentral(QHostAddress(IP).toIPv4Address(), MAC, Nome);
    emit centralAnswered(MAC, IP, Versao, Nome);
}

void TMainKivo::UDPServerUDPRead(const QByteArray &datagram, const QString &sourceIp)
{
    const ReceivedDatagram received = DatagramDispatch::classify(datagram);
    // A non-empty dropped reason is only logged; the text and message are still acted on when
    // present.
    if (!received.dropped.isEmpty())
        qWarning("%s from %s", qPrintable(received.dropped), qPrintable(sourceIp));
    if (received.text)
        emit textReceived(sourceIp, *received.text);

    if (const auto *answer = std::get_if<DiscoveryAnswer>(&received.message)) {
        AdicionaCentral(sourceIp, answer->mac, answer->nome, answer->versao);
    } else if (const auto *report = std::get_if<IrLearningReport>(&received.message)) {
        emit irLearningReportReceived(sourceIp, report->marker, report->payload);
    } else if (const auto *store = std::get_if<IrStoreAnswer>(&received.message)) {
        if (formChamou)
            formChamou->receiveIrStoreAnswer(store->result);
    } else if (const auto *verdict = std::get_if<FirmwareAnswer>(&received.message)) {
        emit firmwareAnswerReceived(sourceIp, verdict->code);
    } else if (const auto *ack = std::get_if<FirmwareAcknowledgement>(&received.message)) {
        emit firmwareAcknowledgementReceived(sourceIp, ack->result);
    }
}

void TMainKivo::IdTCPServerConnect(const QString &peerIp)
{
    TcpConnectionHost::ConnectResult result;
    // match fills result by reference, and result is read only after run() returns true.
    const auto match = [&] {
        if (m_host)
            result = m_host->IdTCPServerConnect(peerIp);
    };
    // A false return from run() skips both the RF send and the EXITCONFIG reply.
    if (!m_mainThread.run(match, m_stopping))
        return;
    // RF table sending runs here, on the connection thread, after the main thread has finished
    // matching.
    if (result.onConnectionThread)
        result.onConnectionThread();
    // When no worker was started, the central is told at once to leave configuration.
    if (!result.workerStarted)
        DirectTCPMessage(peerIp, CentralCommands::exitConfig());
}

void TMainKivo::IdTCPServerDisconnect(const QString &peerIp)
{
    const auto release = [&] {
        if (m_host)
            m_host->IdTCPServerDisconnect(peerIp);
    };
    // The return value of run() is ignored, so at shutdown the release may simply not happen.
    m_mainThread.run(release, m_stopping);
}
