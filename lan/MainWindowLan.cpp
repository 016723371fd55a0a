/*
 * Registers itself as the link object's connection host and listener for texts, and undoes the
 * registration in the destructor. Texts are classified and routed to the view, and registered
 * devices are added through one queued call per burst. On each TCP connection it marks the
 * matching central records connected, starts transfer workers, and returns RF table sending to the
 * connection thread as a closure.
 */
#include "lan/MainWindowLan.h"

#include "lan/CentralAnswerView.h"
#include "lan/CentralCommands.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"

#include <QList>

MainWindowLan::MainWindowLan(TMainKivo &kivo, QObject *parent) : QObject(parent), m_kivo(kivo)
{
    connect(&m_kivo, &TMainKivo::textReceived, this, &MainWindowLan::ProcessaTCPMsg);
    // The host pointer is cleared in the destructor, so the link stops calling this object once it
    // is gone.
    m_kivo.setConnectionHost(this);
}

MainWindowLan::~MainWindowLan()
{
    m_kivo.setConnectionHost(nullptr);
}

void MainWindowLan::SolicitaConexao(TCentral *aCentral)
{
    // The server is started before the request is sent, so it is already listening when the
    // central connects back.
    m_kivo.startTcpServer();
    m_kivo.DirectUDPIPMessage(CentralCommands::getConfigDataTcp(), aCentral->IP);
}

void MainWindowLan::SolicitaDesConexao(TCentral *aCentral)
{
    m_kivo.DirectTCPMessage(aCentral->IP, CentralCommands::exitConfig());
}

bool MainWindowLan::Conectado() const
{
    return current_central && current_central->conectado;
}

void MainWindowLan::ProcessaTCPMsg(const QString &ip, const QString &msg)
{
    const CentralAnswer answer = CentralAnswers::classify(msg);
    if (const auto *device = std::get_if<RegisteredDevice>(&answer)) {
        deviceRegistered(*device);
    } else if (const auto *mvx = std::get_if<RegisterMvxAnswer>(&answer)) {
        if (m_view)
            m_view->setRadioMotorAddVisible(mvx->ok);
    } else if (std::holds_alternative<CaptureIrError>(answer)) {
        if (m_view)
            m_view->closeIrLearningWait();
    } else if (const auto *deleteAll = std::get_if<DeleteAllIrAnswer>(&answer)) {
        // During a replacement the replacement worker reads the IR answers itself.
        if (m_view && !m_kivo.bSubstituicao)
            m_view->showDeleteAllIrStatus(deleteAll->ok);
    }
}

void MainWindowLan::deviceRegistered(const RegisteredDevice &device)
{
    // Stored before either branch, so ultimoDispositivo() reflects even an answer whose add is
    // coalesced into an earlier one.
    m_ultimoDispositivo = device;
    if (m_kivo.bSubstituicao) {
        if (m_view)
            m_view->SubstituirDispositivos(device.id, device.mac, device.versao);
        return;
    }
    // The device is added after the datagram's handling has returned, with the values of
    // the last answer by then; answers arriving before that add it once.
    if (m_registrationPending)
        return;
    // Example: three answers in one burst queue a single call, and that call adds the third
    // answer's id, version and mac.
    m_registrationPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_registrationPending = false;
            // Nothing is added if the wait dialog closed before the queued call ran.
            if (m_view && m_view->deviceWaitDialogOpen())
                m_view->addNewDispositivo(m_ultimoDispositivo.id,
                                          QString::number(m_ultimoDispositivo.versao),
                                          m_ultimoDispositivo.mac);
        },
        Qt::QueuedConnection);
}

TcpConnectionHost::ConnectResult MainWindowLan::IdTCPServerConnect(const QString &peerIp)
{
    ConnectResult result;
    if (!current_bancodados)
        return result;
    QList<TCentral *> rfTables;
    // Several records may share peerIp. Each one is marked connected, and every record at step 999
    // is collected for a single RF send.
    for (TCentral *central : current_bancodados->lcentrais) {
        if (central->IP != peerIp)
            continue;
        central->conectado = true;
        if (central->enviar_configuracoes && startTransferWorker) {
            startTransferWorker(central);
            result.workerStarted = true;
        }
        if (central->step == 999 && SendTabelaRX)
            rfTables.append(central);
    }
    if (!rfTables.isEmpty()) {
        // The closure captures a copy of SendTabelaRX and the record pointers, so it runs on the
        // connection thread without reading this object.
        result.onConnectionThread = [send = SendTabelaRX, rfTables] {
            for (TCentral *central : rfTables)
                send(central);
        };
    }
    return result;
}

void MainWindowLan::IdTCPServerDisconnect(const QString &peerIp)
{
    // Only the current central is released, and only while its objetivo is -1. Other records keep
    // their conectado flag.
    if (current_central && current_central->IP == peerIp && current_central->objetivo == -1)
        current_central->conectado = false;
}
