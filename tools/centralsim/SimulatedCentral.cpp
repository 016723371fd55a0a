/*
 * Simulates one central on its UDP port. open binds the socket, and readDatagrams passes each
 * datagram to handleDatagram. That handler tries discovery, TCP connect-back, registration, radio,
 * IR and firmware in turn, and answers the sender on the program port. Each central owns its
 * radio, IR memory and firmware receiver, but shares the options and the registrations list by
 * reference. Every received datagram and TCP line is logged.
 */
#include "tools/centralsim/SimulatedCentral.h"

#include "tools/centralsim/SimulatorLog.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

QByteArray field(const QString &text, int size)
{
    // Cuts the Latin-1 text to size bytes and pads it with spaces: "Sala" in a 26-byte field
    // becomes "Sala" plus 22 spaces.
    QByteArray bytes = text.toLatin1().left(size);
    bytes.append(size - bytes.size(), ' ');
    return bytes;
}

bool startsWith(const QByteArray &b, const QByteArray &prefix)
{
    return b.startsWith(prefix);
}

} // namespace

// The firmware receiver gets three things: whether this version acknowledges lines, the MAC as
// uppercase hex, and a callback that logs its events under this central's name.
SimulatedCentral::SimulatedCentral(SimulatedCentralConfig config, const SimulatorOptions &options,
                                   QList<SimulatedDevice> &registrations, SimulatorLog &log,
                                   QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_options(options),
      m_registrations(registrations), m_log(log),
      m_irMemory(options.irStoreResult, options.irStoreScript),
      m_firmware(options, FirmwareReceiver::acknowledgesLines(m_config.versao),
                 QString::fromLatin1(m_config.mac.toHex().toUpper()),
                 [this](const char *event, const nlohmann::ordered_json &fields) {
                     m_log.event(m_config.nome, event, fields);
                 })
{}

bool SimulatedCentral::open(QString *error)
{
    // ShareAddress and ReuseAddressHint let several centrals and the broadcast listener bind the
    // same port. error must be non-null, because it is written on failure.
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
    // The MAC is cut or zero-padded to exactly 6 bytes. Adding the 2-byte header, 26-byte name,
    // 8-byte version and the final zero gives the 43 bytes.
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
        // Shrinks the buffer to the number of bytes actually read.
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
    // Rebuilds the sender from its IPv4 value, so a sender given as IPv4-mapped IPv6 is answered
    // and logged in plain IPv4 form.
    const QHostAddress program(from.toIPv4Address());
    m_log.received(m_config.nome, "udp", program.toString(), d);

    if (d == QByteArray("\x0B\x00\xFF", 3)) {
        answer(discoveryAnswer(), program);
    } else if (d == "GET CONFIG DATA TCP") {
        connectBack(program);
    } else if (d == "REGISTER DEVICE") {
        // When no devices are left, the request gets no answer. Each announced device is removed
        // from the list that all centrals share, so one device is announced only once.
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
    } else if (handleIr(d, program)) {
        // Learning, code data, store and play commands.
    } else if (startsWith(d, QByteArray("\x0F\x00", 2))) {
        // A firmware datagram may get no reply; the receiver decides.
        if (const auto reply = m_firmware.handle(d))
            answer(*reply, program);
    }
}

bool SimulatedCentral::handleIr(const QByteArray &d, const QHostAddress &program)
{
    static const QRegularExpression play(u"^CENTRAL%\\d+ SEND ID%4 MAC%(\\d+) IRCODE%(\\d+)"_s);
    if (d == "CAPTURE IR") {
        if (m_options.irLearningReports.isEmpty())
            answer("CAPTURE IR ERROR", program);
        for (const QByteArray &report : m_options.irLearningReports)
            answer(report, program);
    } else if (d.size() >= 4 && startsWith(d, QByteArray("\x09\x00\x08", 3))) {
        m_irMemory.addData(d);
    } else if (d.size() == 5 && startsWith(d, QByteArray("\x0B\x52", 2))) {
        const int key = quint8(d.at(2));
        // The address comes low byte first. 0B 52 05 34 12 stores key 5 for blaster 0x1234 (4660),
        // and the reply is 0B 00 85 followed by the result byte.
        const int address = quint8(d.at(3)) | quint8(d.at(4)) << 8;
        const IrBlasterMemory::StoreOutcome outcome = m_irMemory.store(address, key);
        m_log.event(m_config.nome, "ir_store",
                    {{"blaster", address},
                     {"key", key},
                     {"result", outcome.result},
                     {"code", outcome.code.toStdString()}});
        QByteArray result("\x0B\x00\x85", 3);
        result.append(char(outcome.result));
        answer(result, program);
    } else if (const auto match = play.match(QString::fromLatin1(d)); match.hasMatch()) {
        // A play command is only logged, with a null code when nothing is stored for that blaster
        // and key; no datagram is sent back.
        const int address = match.captured(1).toInt();
        const int key = match.captured(2).toInt();
        const std::optional<QString> code = m_irMemory.code(address, key);
        m_log.event(m_config.nome, "ir_play",
                    {{"blaster", address},
                     {"key", key},
                     {"code", code ? nlohmann::ordered_json(code->toStdString())
                                   : nlohmann::ordered_json()}});
    } else {
        return false;
    }
    return true;
}

void SimulatedCentral::connectBack(const QHostAddress &program)
{
    // A second connect-back request replaces the current socket; the old one is deleted later.
    if (m_tcp)
        m_tcp->deleteLater();
    m_tcp = new QTcpSocket(this);
    QTcpSocket *socket = m_tcp;
    connect(socket, &QTcpSocket::readyRead, this, &SimulatedCentral::readTcpLines);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Clears m_tcp only while it still points at this socket, so deleting a replaced socket does
    // not drop the newer one.
    connect(socket, &QObject::destroyed, this, [this, socket] {
        if (m_tcp == socket)
            m_tcp = nullptr;
    });
    // Binding to the central's own address, on any port, makes the program see the TCP connection
    // coming from this central's IP.
    socket->bind(m_config.address, 0);
    socket->connectToHost(program, m_options.tcpPort);
}

void SimulatedCentral::readTcpLines()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    while (socket && socket->canReadLine()) {
        QByteArray line = socket->readLine();
        // Strips any mix of trailing newline, carriage return and NUL bytes before logging.
        while (!line.isEmpty() &&
               (line.endsWith('\n') || line.endsWith('\r') || line.endsWith('\0')))
            line.chop(1);
        m_log.received(m_config.nome, "tcp", socket->peerAddress().toString(), line);
        // After a line ending in EXITCONFIG, lines still buffered are not read; the disconnect
        // then deletes the socket.
        if (line.endsWith("EXITCONFIG")) {
            socket->disconnectFromHost();
            return;
        }
    }
}
