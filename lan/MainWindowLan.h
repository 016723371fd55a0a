#pragma once

#include "lan/CentralAnswers.h"
#include "lan/TcpConnectionHost.h"

#include <QObject>
#include <QString>

#include <functional>

class CentralAnswerView;
class TBancoDados;
class TCentral;
class TMainKivo;

// The main window's side of the LAN link: asking a central to connect or to let go,
// matching its TCP connection to its record, and acting on the texts centrals send.
// It lives on the main thread and is the only code that touches the account's records
// for the link, so the connection threads never do.
class MainWindowLan : public QObject, public TcpConnectionHost
{
    Q_OBJECT

public:
    // Receives the link's texts and its TCP connection events.
    explicit MainWindowLan(TMainKivo &kivo, QObject *parent = nullptr);
    ~MainWindowLan() override;

    TBancoDados *current_bancodados = nullptr;
    TCentral *current_central = nullptr;

    void setView(CentralAnswerView *view) { m_view = view; }

    // Starts the configuration transfer worker of a central that has just connected
    // (main thread). While unset, no worker starts and the central is told "EXITCONFIG".
    std::function<void(TCentral *)> startTransferWorker;
    // Sends the RF table waiting for this central (step 999). Runs on the connection's own
    // thread and may wait there; it must hand any record change to the main thread.
    std::function<void(TCentral *)> SendTabelaRX;

    // Starts the TCP server if needed and asks the central to connect to it.
    void SolicitaConexao(TCentral *aCentral);
    // Tells the central to close its connection.
    void SolicitaDesConexao(TCentral *aCentral);
    // Whether the current central has its TCP connection open.
    bool Conectado() const;
    // Every text datagram of a central.
    void ProcessaTCPMsg(const QString &ip, const QString &msg);

    // The device that answered "REGISTER DEVICE" last.
    RegisteredDevice ultimoDispositivo() const { return m_ultimoDispositivo; }

    ConnectResult IdTCPServerConnect(const QString &peerIp) override;
    void IdTCPServerDisconnect(const QString &peerIp) override;

private:
    void deviceRegistered(const RegisteredDevice &device);

    TMainKivo &m_kivo;
    CentralAnswerView *m_view = nullptr;
    RegisteredDevice m_ultimoDispositivo;
    bool m_registrationPending = false;
};
