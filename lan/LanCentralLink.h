#pragma once

#include "lan/CentralAnswers.h"
#include "lan/CentralLink.h"
#include "lan/TcpConnectionHost.h"
#include "lan/ir/IrDatagrams.h"

#include <QString>

class RfTableSender;
class TransferWorkers;
class Session;
class TCentral;
class TMainKivo;

// The central link over the LAN objects: commands through TMainKivo, the configuration
// connections matched to the session's centrals, the centrals' texts turned into the
// link's answers. Lives on the main thread and is the only code that touches the
// account's records for the link, so the connection threads never do.
class LanCentralLink final : public CentralLink,
                             public TcpConnectionHost,
                             public IrStoreAnswerReceiver
{
    Q_OBJECT

public:
    // A central that connects while marked to receive its configuration gets a worker of
    // `transfer`, one marked for the RF table gets it from `rfTables`; the centrals are
    // looked up in the session's current account.
    LanCentralLink(TMainKivo &kivo, Session &session, TransferWorkers &transfer,
                   RfTableSender &rfTables, QObject *parent = nullptr);
    ~LanCentralLink() override;

    void findCentrals() override;
    void sendCommand(const QString &command, const QString &ip) override;
    void sendDatagram(const QByteArray &bytes, const QString &ip) override;
    // The UDP sender is thread-safe: no hop to the main thread.
    void sendDatagramFromAnyThread(const QByteArray &bytes, const QString &ip) override;
    bool SolicitaConexao(TCentral *aCentral) override;
    void SolicitaDesConexao(TCentral *aCentral) override;
    bool writingConfiguration(const TCentral *central) const override;
    void deactivateTcpServer() override;
    bool Conectado() const override;
    bool substituicao() const override;
    void setSubstituicao(bool on) override;

    // Every text datagram of a central.
    void ProcessaTCPMsg(const QString &ip, const QString &msg);

    // The device that answered "REGISTER DEVICE" last.
    RegisteredDevice ultimoDispositivo() const { return m_ultimoDispositivo; }

    ConnectResult IdTCPServerConnect(const QString &peerIp) override;
    void IdTCPServerDisconnect(const QString &peerIp) override;

    // Store answers reach the link, which hands them on as irStoreAnswered.
    void receiveIrStoreAnswer(int result) override;

    // The first part of a learning report waiting for its last part.
    const QByteArray &CodigoData() const { return m_learning.CodigoData; }

private:
    void learningReportReceived(quint8 marker, const QByteArray &payload);

    void registrationReceived(const RegisteredDevice &device);

    TMainKivo &m_kivo;
    Session &m_session;
    TransferWorkers &m_transfer;
    RfTableSender &m_rfTables;
    RegisteredDevice m_ultimoDispositivo;
    bool m_registrationPending = false;
    IrLearningAssembly m_learning;
};
