#include "tools/centralsim/SimulatedCentral.h"

#include "tools/centralsim/SimulatorLog.h"

#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

QByteArray field(const QString &text, int size)
{
    QByteArray bytes = text.toLatin1().left(size);
    bytes.append(size - bytes.size(), ' ');
    return bytes;
}

bool startsWith(const QByteArray &b, const QByteArray &prefix)
{
    return b.startsWith(prefix);
}

} // namespace

SimulatedCentral::SimulatedCentral(SimulatedCentralConfig config, const SimulatorOptions &options,
                                   QList<SimulatedDevice> &registrations, SimulatorLog &log,
                                   QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_options(options),
      m_registrations(registrations), m_log(log)
{}

bool SimulatedCentral::open(QString *error)
{
    if (!m_udp.bind(m_config.address, m_options.centralPort,
                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        *error = m_config.address.toString() + u": "_s + m_udp.errorString();
        return false;
    }
    connect(&m_udp, &QUdpSocket::readyRead, this, &SimulatedCentral::readDatagrams);
    return true;
}

QByteArray SimulatedCentral::discoveryAnswer() const
{
    QByteArray b;
    b.append(char(0x6F));
    b.append(char(0x00));
    b.append(m_config.mac.leftJustified(6, '\0', true));
    b.append(field(m_config.nome, 26));
    b.append(field(m_config.versao, 8));
    b.append(char(0x00));
    return b;
}

void SimulatedCentral::readDatagrams()
{
    while (m_udp.hasPendingDatagrams()) {
        QByteArray datagram(int(m_udp.pendingDatagramSize()), '\0');
        QHostAddress from;
        datagram.resize(m_udp.readDatagram(datagram.data(), datagram.size(), &from));
        handleDatagram(datagram, from);
    }
}

void SimulatedCentral::answer(const QByteArray &bytes, const QHostAddress &to)
{
    m_udp.writeDatagram(bytes, to, m_options.programPort);
}

void SimulatedCentral::handleDatagram(const QByteArray &d, const QHostAddress &from)
{
    const QHostAddress program(from.toIPv4Address());
    m_log.received(m_config.nome, "udp", program.toString(), d);

    if (d == QByteArray("\x0B\x00\xFF", 3)) {
        answer(discoveryAnswer(), program);
    } else if (d == "GET CONFIG DATA TCP") {
        connectBack(program);
    } else if (d == "REGISTER DEVICE") {
        if (!m_registrations.isEmpty()) {
            const SimulatedDevice device = m_registrations.takeFirst();
            const QString text = u"REGISTERED: MAC%"_s + QString::number(device.mac) + u",V%"_s +
                                 QString::number(device.versao) + u",ID%"_s +
                                 QString::number(device.id);
            answer(text.toLatin1(), program);
        }
    } else if (d == "REGISTER MVX") {
        answer(m_options.mvxOk ? "REGISTER MVX OK" : "REGISTER MVX ERROR", program);
    } else if (m_radio.handle(d)) {
        // Radio commands are never answered: the equipment's movement is the only sign.
    } else if (startsWith(d, "DELETE ALL IR ")) {
        answer(m_options.deleteAllIrOk ? "DELETE ALL IR OK" : "DELETE ALL IR ERROR", program);
    } else if (d == "CAPTURE IR") {
        if (m_options.irLearningReports.isEmpty())
            answer("CAPTURE IR ERROR", program);
        for (const QByteArray &report : m_options.irLearningReports)
            answer(report, program);
    } else if (d.size() == 5 && startsWith(d, QByteArray("\x0B\x52", 2))) {
        QByteArray result("\x0B\x00\x85", 3);
        result.append(char(m_options.irStoreResult));
        answer(result, program);
    } else if (startsWith(d, QByteArray("\x0F\x00\x02", 3))) {
        if (m_options.firmwareAck) {
            QByteArray ack("\x0F\x01\x02", 3);
            ack.append(char(*m_options.firmwareAck));
            ack.append(char(0));
            answer(ack, program);
        }
    } else if (d.size() == 6 && startsWith(d, QByteArray("\x0F\x00\x03", 3))) {
        QByteArray verdict("\x96\x03", 2);
        verdict.append(char(m_options.firmwareVerdict));
        verdict.append(char(0));
        answer(verdict, program);
    }
}

void SimulatedCentral::connectBack(const QHostAddress &program)
{
    if (m_tcp)
        m_tcp->deleteLater();
    m_tcp = new QTcpSocket(this);
    QTcpSocket *socket = m_tcp;
    connect(socket, &QTcpSocket::readyRead, this, &SimulatedCentral::readTcpLines);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] {
        if (m_tcp == socket)
            m_tcp = nullptr;
    });
    socket->bind(m_config.address, 0);
    socket->connectToHost(program, m_options.tcpPort);
}

void SimulatedCentral::readTcpLines()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    while (socket && socket->canReadLine()) {
        QByteArray line = socket->readLine();
        while (!line.isEmpty() &&
               (line.endsWith('\n') || line.endsWith('\r') || line.endsWith('\0')))
            line.chop(1);
        m_log.received(m_config.nome, "tcp", socket->peerAddress().toString(), line);
        if (line.endsWith("EXITCONFIG")) {
            socket->disconnectFromHost();
            return;
        }
    }
}
