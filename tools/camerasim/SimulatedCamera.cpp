/*
 * Simulates one camera on UDP. open() binds a socket at the camera's own address. readDatagrams()
 * drains that socket into handleDatagram(), which answers searches (late or twice if set) and
 * applies change requests. A change to another address calls open() again, so the socket can be
 * replaced while one of its own datagrams is being handled. Every packet in or out becomes one
 * JSON line through logPacket().
 */
#include "tools/camerasim/SimulatedCamera.h"

#include "tools/camerasim/CameraWire.h"

#include <QDateTime>
#include <QTimer>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Only bytes 0x20 to 0x7E and line feed count as printable, so an empty array is printable.
bool printable(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if ((uchar(c) < 0x20 && c != '\n') || uchar(c) > 0x7E)
            return false;
    }
    return true;
}

} // namespace

SimulatedCamera::SimulatedCamera(SimulatedCameraConfig config, const CameraSimOptions &options,
                                 Log log, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_options(options), m_log(std::move(log))
{}

bool SimulatedCamera::open(QString *error)
{
    auto *socket = new QUdpSocket(this);
    // Shared binding lets every simulated camera and the broadcast listener use the same port on
    // this host. On failure the new socket is deleted and any current socket stays in use.
    if (!socket->bind(m_config.settings.HostIP, m_options.cameraPort,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        *error = m_config.settings.HostIP.toString() + u": "_s + socket->errorString();
        delete socket;
        return false;
    }
    // The old socket may be the one whose datagram is being handled: it goes later.
    if (m_udp) {
        m_udp->disconnect(this);
        m_udp->deleteLater();
    }
    m_udp = socket;
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readDatagrams(socket); });
    return true;
}

void SimulatedCamera::readDatagrams(QUdpSocket *socket)
{
    // The socket == m_udp check ends the loop once a change request has moved the camera to a new
    // socket; the old socket's remaining datagrams stay unread.
    while (socket == m_udp && socket->hasPendingDatagrams()) {
        QByteArray datagram(int(socket->pendingDatagramSize()), '\0');
        QHostAddress from;
        datagram.resize(socket->readDatagram(datagram.data(), datagram.size(), &from));
        handleDatagram(datagram, from);
    }
}

void SimulatedCamera::handleDatagram(const QByteArray &datagram, const QHostAddress &from)
{
    // Rebuilding the address from its IPv4 value makes an IPv4-mapped sender show, and get
    // answered, as a plain IPv4 address.
    const QHostAddress program(from.toIPv4Address());
    switch (CameraWire::kindOf(datagram)) {
    case CameraWire::Kind::Search:
        logPacket("in", program.toString(), "search", datagram);
        // The target is captured by value, and the answer is built only when the timer fires, so
        // it carries the settings and socket of that moment.
        if (m_config.lateMs > 0)
            QTimer::singleShot(m_config.lateMs, this, [this, program] { answerSearch(program); });
        else
            answerSearch(program);
        break;
    case CameraWire::Kind::Change:
        applyChange(datagram, program);
        break;
    case CameraWire::Kind::Unknown:
        logPacket("in", program.toString(), "unknown", datagram, u"ignored"_s);
        break;
    }
}

void SimulatedCamera::answerSearch(const QHostAddress &to)
{
    const QByteArray answer = CameraWire::answer(m_config, m_config.malformed);
    send(answer, to, "answer");
    if (m_config.twice)
        send(answer, to, "answer");
}

void SimulatedCamera::send(const QByteArray &bytes, const QHostAddress &to, const char *kind)
{
    // A send counts only when the whole datagram was written. Answers go to the configured answer
    // port, not to the sender's port.
    const bool sent = m_udp->writeDatagram(bytes, to, m_options.answerPort) == bytes.size();
    logPacket("out", to.toString(), kind, bytes,
              sent ? QString() : u"send failed: "_s + m_udp->errorString());
}

void SimulatedCamera::applyChange(const QByteArray &datagram, const QHostAddress &from)
{
    QString why;
    const auto change = CameraWire::readChange(datagram, &why);
    const QString sender = from.toString();
    if (!change) {
        logPacket("in", sender, "change", datagram, u"rejected: "_s + why);
        return;
    }
    if (change->mac.compare(m_config.mac, Qt::CaseInsensitive) != 0) {
        logPacket("in", sender, "change", datagram, u"for another camera"_s);
        return;
    }
    // The new settings are stored before open() because open() binds to m_config.settings.HostIP;
    // before keeps the old ones to restore if that bind fails.
    const CameraSettings before = m_config.settings;
    m_config.settings = change->settings;
    QString error;
    if (m_config.settings.HostIP != before.HostIP && !open(&error)) {
        // The new address cannot be had on this host: the camera stays where it was.
        m_config.settings = before;
        logPacket("in", sender, "change", datagram, u"not applied: "_s + error);
        return;
    }
    logPacket("in", sender, "change", datagram,
              u"applied: now at "_s + m_config.settings.HostIP.toString());
}

void SimulatedCamera::logPacket(const char *direction, const QString &peer, const char *kind,
                                const QByteArray &bytes, const QString &result)
{
    if (!m_log)
        return;
    nlohmann::ordered_json line;
    line["time"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    line["camera"] = m_config.mac.toStdString();
    line["address"] = m_config.settings.HostIP.toString().toStdString();
    line["direction"] = direction;
    // Comparing through string_view compares text, not pointers, so "in" names the peer "from" and
    // any other direction names it "to".
    line[direction == std::string_view("in") ? "from" : "to"] = peer.toStdString();
    line["kind"] = kind;
    line["size"] = bytes.size();
    // The first 20 bytes are the header, and the text runs to the first NUL, so an answer's
    // padding is left out. A body with any other byte is logged whole as spaced uppercase hex.
    const QByteArray body = bytes.mid(20);
    QByteArray text = body.left(body.indexOf('\0') < 0 ? body.size() : body.indexOf('\0'));
    if (printable(text))
        line["text"] = text.toStdString();
    else
        line["hex"] = bytes.toHex(' ').toUpper().toStdString();
    if (!result.isEmpty())
        line["result"] = result.toStdString();
    m_log(QString::fromStdString(line.dump()));
}
