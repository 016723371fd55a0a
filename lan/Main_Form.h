#pragma once

#include "app/ThreadHandOff.h"
#include "lan/BroadcastCeiling.h"
#include "lan/DatagramDispatch.h"
#include "lan/LanEndpoints.h"
#include "lan/TcpConnectionHost.h"
#include "lan/TcpConnectionServer.h"
#include "lan/UdpListener.h"
#include "lan/UdpSender.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class Clock;
class UserInteraction;

// The program's link with the centrals of the LAN: one UDP sender for every datagram,
// the listener on the centrals' port whose datagrams are handled on the main thread one
// at a time, and the TCP server that centrals connect to when asked. It has no window;
// what it receives reaches the main window through the signals below and through
// TcpConnectionHost.
class TMainKivo : public QObject
{
    Q_OBJECT

public:
    // Ceilings on the program's broadcasts a second; what goes over is held back.
    static constexpr int TraceLinesPerSecond = 50;
    static constexpr int DiscoveriesPerSecond = 10;

    // Opens the listener at once. clock gives the local time of the clock message.
    TMainKivo(LanEndpoints endpoints, UserInteraction &ui, const Clock &clock,
              QObject *parent = nullptr);
    ~TMainKivo() override;

    const LanEndpoints &endpoints() const { return m_endpoints; }
    bool listenerOpen() const { return m_listener.isOpen(); }
    QString listenerError() const { return m_listener.errorString(); }
    quint16 listenerPort() const { return m_listener.port(); }

    // The discovery broadcast 0B 00 FF.
    void FindUDPMessage();
    // A trace line to the whole LAN; one that cannot be sent is logged, never shown. A
    // line that a listener would take for a central's answer or report is logged instead
    // of sent (the program hears its own broadcasts, and so do other copies of it). Past
    // TraceLinesPerSecond, lines are held back and the next one sent is preceded by a
    // line that counts them.
    void BroadcastUDPMessage(const QString &TheMessage);
    long long traceLinesHeldBack() const { return m_traceCeiling.heldBackTotal(); }
    // A text datagram to a central; nothing when IPDirect is empty or blank.
    void DirectUDPIPMessage(const QString &TheMessage, const QString &IPDirect);
    // The same without the blank check.
    void DirectUDPMessage(const QString &IP, const QString &TheMessage);
    // Sends the first Size bytes of bytes as one datagram to a central; answers Size.
    int DoSend(const QByteArray &bytes, int Size, const QString &IP);
    // A datagram to any port (cameras use their own); false after a failure, which has
    // been shown to the user.
    bool sendDatagram(const QByteArray &bytes, const QString &IP, quint16 port);

    // The clock message with the local time of now.
    void DirectUDPSetTime(const QString &IP);
    // Access interface messages: clear the user codes, set the configuration byte, and
    // write one user code (a code that cannot be encoded is not sent).
    void DirectUDPIPMessageIAT(int MAC, const QString &IPDirect);
    void DirectUDPIPMessageIATConfig(int MAC, const QString &IPDirect, int CFG);
    void DirectUDPSendSenhaIAT(int MAC, const QString &IPDirect, const QString &Senha, int Indice);

    // A text, or raw bytes, on every open TCP connection of the central at IP; dropped
    // silently when there is none. A write that fails closes its connection and is
    // logged with its reason, never shown. Safe from any thread.
    void DirectTCPMessage(const QString &IP, const QString &TheMessage);
    void DirectTCPBufferMessage(const QString &IP, const QByteArray &bytes);

    // Starts accepting the centrals' connections if not yet; false with tcpServerError().
    bool startTcpServer();
    // Stops accepting the centrals' connections; open ones stay.
    void stopTcpServer();
    // Closes every connection of the centrals and waits for their threads, which give up
    // waiting for the main thread: at the end, before what those threads use goes.
    void closeConnections();
    bool tcpServerListening() const { return m_tcpServer.isListening(); }
    quint16 tcpServerPort() const { return m_tcpServer.port(); }
    QString tcpServerError() const { return m_tcpServer.errorString(); }

    void AdicionaCentral(const QString &IP, const QString &MAC, const QString &Nome,
                         const QString &Versao);

    // Handles one datagram received on the centrals' port (main thread).
    void UDPServerUDPRead(const QByteArray &datagram, const QString &sourceIp);

    void setConnectionHost(TcpConnectionHost *host) { m_host = host; }
    // How the link tells the user things (main thread only).
    UserInteraction &ui() const { return m_ui; }

    // True while a replacement waits for a device to register.
    bool bSubstituicao = false;
    // The party waiting for a store-IR-code answer; nothing happens without one.
    IrStoreAnswerReceiver *formChamou = nullptr;

signals:
    // Every datagram that reads as text, with the central's address (ProcessaTCPMsg).
    void textReceived(const QString &ip, const QString &text);
    // One central answered the discovery (addNewCentral of the main window).
    void centralAnswered(const QString &mac, const QString &ip, const QString &versao,
                         const QString &nome);
    void irLearningReportReceived(const QString &ip, quint8 marker, const QByteArray &payload);
    void firmwareAnswerReceived(const QString &ip, int code);
    void firmwareAcknowledgementReceived(const QString &ip, int result);

private:
    void reportSendError(const QString &error);
    void sendTraceLine(const QString &line);
    // Shows an error box on the main thread; from another thread without waiting.
    void showError(const QString &text);
    void IdTCPServerConnect(const QString &peerIp);
    void IdTCPServerDisconnect(const QString &peerIp);

    LanEndpoints m_endpoints;
    UserInteraction &m_ui;
    const Clock &m_clock;
    TcpConnectionHost *m_host = nullptr;
    std::atomic<bool> m_stopping{false};
    // Work of the connection threads and the sender's errors, handed to this thread.
    ThreadHandOff m_mainThread{this};
    UdpSender m_sender;
    BroadcastCeiling m_traceCeiling{TraceLinesPerSecond};
    BroadcastCeiling m_discoveryCeiling{DiscoveriesPerSecond};
    UdpListener m_listener;
    TcpConnectionServer m_tcpServer;
};
