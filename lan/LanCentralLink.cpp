#include "lan/LanCentralLink.h"

#include "lan/CentralCommands.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/ir/IrCodeText.h"
#include "lan/transfer/TransferWorkers.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"

#include <QList>

namespace {

// The step of a central whose RF table waits for its connection.
constexpr int kRfTableStep = 999;

} // namespace

LanCentralLink::LanCentralLink(TMainKivo &kivo, Session &session, TransferWorkers &transfer,
                               RfTableSender &rfTables, QObject *parent)
    : CentralLink(parent), m_kivo(kivo), m_session(session), m_transfer(transfer),
      m_rfTables(rfTables)
{
    connect(&m_kivo, &TMainKivo::textReceived, this, &LanCentralLink::ProcessaTCPMsg);
    // Handled once the datagram's own handling has returned.
    connect(&m_kivo, &TMainKivo::centralAnswered, this, &CentralLink::centralAnswered,
            Qt::QueuedConnection);
    connect(&m_kivo, &TMainKivo::irLearningReportReceived, this,
            [this](const QString &, quint8 marker, const QByteArray &payload) {
                learningReportReceived(marker, payload);
            });
    connect(&m_kivo, &TMainKivo::firmwareAcknowledgementReceived, this,
            &CentralLink::firmwareAcknowledged, Qt::QueuedConnection);
    connect(&m_kivo, &TMainKivo::firmwareAnswerReceived, this, &CentralLink::firmwareVerdict,
            Qt::QueuedConnection);
    m_kivo.setConnectionHost(this);
    m_kivo.formChamou = this;
}

LanCentralLink::~LanCentralLink()
{
    if (m_kivo.formChamou == this)
        m_kivo.formChamou = nullptr;
    m_kivo.setConnectionHost(nullptr);
}

void LanCentralLink::findCentrals()
{
    m_kivo.FindUDPMessage();
}

void LanCentralLink::sendCommand(const QString &command, const QString &ip)
{
    m_kivo.DirectUDPIPMessage(command, ip);
}

void LanCentralLink::sendDatagram(const QByteArray &bytes, const QString &ip)
{
    // The same datagram as DoSend, keeping whether it left.
    if (!m_kivo.sendDatagram(bytes, ip, m_kivo.endpoints().centralPort))
        emit datagramSendFailed();
}

void LanCentralLink::sendDatagramFromAnyThread(const QByteArray &bytes, const QString &ip)
{
    m_kivo.DoSend(bytes, int(bytes.size()), ip);
}

bool LanCentralLink::SolicitaConexao(TCentral *aCentral)
{
    if (!m_kivo.tcpServerListening() && !m_kivo.startTcpServer())
        return false;
    m_kivo.DirectUDPIPMessage(CentralCommands::getConfigDataTcp(), aCentral->IP);
    return true;
}

void LanCentralLink::SolicitaDesConexao(TCentral *aCentral)
{
    m_kivo.DirectTCPMessage(aCentral->IP, CentralCommands::exitConfig());
}

bool LanCentralLink::writingConfiguration(const TCentral *central) const
{
    return m_transfer.writingConfiguration(central);
}

void LanCentralLink::deactivateTcpServer()
{
    m_kivo.stopTcpServer();
}

bool LanCentralLink::Conectado() const
{
    return m_session.current_central && m_session.current_central->conectado;
}

bool LanCentralLink::substituicao() const
{
    return m_kivo.bSubstituicao;
}

void LanCentralLink::setSubstituicao(bool on)
{
    m_kivo.bSubstituicao = on;
}

void LanCentralLink::ProcessaTCPMsg(const QString &ip, const QString &msg)
{
    const CentralAnswer answer = CentralAnswers::classify(msg);
    if (const auto *device = std::get_if<RegisteredDevice>(&answer)) {
        registrationReceived(*device);
    } else if (const auto *mvx = std::get_if<RegisterMvxAnswer>(&answer)) {
        emit radioMotorAnswer(mvx->ok);
    } else if (std::holds_alternative<CaptureIrError>(answer)) {
        emit irCaptureFailed();
    } else if (const auto *deleteAll = std::get_if<DeleteAllIrAnswer>(&answer)) {
        // During a replacement the replacement worker reads the IR answers itself.
        if (!m_kivo.bSubstituicao)
            emit deleteAllIrAnswer(deleteAll->ok);
    }
}

void LanCentralLink::learningReportReceived(quint8 marker, const QByteArray &payload)
{
    const std::optional<QByteArray> signal = m_learning.add(marker, payload);
    if (!signal)
        return;
    // Converted while the datagram is handled; the code reaches the pages afterwards.
    const QString code = GetIRfromSignal(*signal, &m_kivo.ui());
    QMetaObject::invokeMethod(
        this, [this, code] { emit irCodeLearnt(code); }, Qt::QueuedConnection);
}

void LanCentralLink::receiveIrStoreAnswer(int result)
{
    QMetaObject::invokeMethod(
        this, [this, result] { emit irStoreAnswered(result); }, Qt::QueuedConnection);
}

void LanCentralLink::registrationReceived(const RegisteredDevice &device)
{
    m_ultimoDispositivo = device;
    if (m_kivo.bSubstituicao) {
        emit replacementDeviceRegistered(device.id, device.mac, device.versao);
        return;
    }
    // The device is added after the datagram's handling has returned, with the values of
    // the last answer by then; answers arriving before that add it once.
    if (m_registrationPending)
        return;
    m_registrationPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_registrationPending = false;
            emit deviceRegistered(m_ultimoDispositivo.id,
                                  QString::number(m_ultimoDispositivo.versao),
                                  m_ultimoDispositivo.mac);
        },
        Qt::QueuedConnection);
}

TcpConnectionHost::ConnectResult LanCentralLink::IdTCPServerConnect(const QString &peerIp)
{
    ConnectResult result;
    emit centralConnected(peerIp);
    TBancoDados *db = m_session.current_bancodados();
    if (!db)
        return result;
    QList<TCentral *> rfTables;
    for (TCentral *central : db->lcentrais) {
        if (central->IP != peerIp)
            continue;
        central->conectado = true;
        // A connection asked for the RF table gets the table only: the mark to receive the
        // configuration stays from earlier visits, and a worker would release the central
        // in the middle of the table.
        if (central->step == kRfTableStep) {
            rfTables.append(central);
        } else if (central->enviar_configuracoes) {
            m_transfer.startWorker(central);
            result.workerStarted = true;
        }
    }
    if (!rfTables.isEmpty()) {
        // Each central matched this address here, on the main thread: the connection's
        // thread is given the address and never reads the records.
        result.onConnectionThread = [&sender = m_rfTables, rfTables, ip = peerIp] {
            for (TCentral *central : rfTables)
                sender.send(central, ip);
        };
    }
    return result;
}

void LanCentralLink::IdTCPServerDisconnect(const QString &peerIp)
{
    TCentral *current = m_session.current_central;
    if (current && current->IP == peerIp && current->objetivo == -1)
        current->conectado = false;
}
