/*
 * Parses the command-line forms of a camera and of a malformation kind, and runs the simulator.
 * start opens one SimulatedCamera per configured camera, each logging through writeLine. It then,
 * if asked, binds a shared broadcast socket whose datagrams are handed to every camera. Each
 * logged line is kept in memory and is also written to the log file when one was given.
 */
#include "tools/camerasim/CameraSimulator.h"

using namespace Qt::StringLiterals;

std::optional<SimulatedCameraConfig> parseCamera(const QString &fields)
{
    // Exactly 3 or 5 fields are accepted, so a name that contains a comma changes the count and is
    // rejected.
    const QStringList f = fields.split(u',');
    if (f.size() != 3 && f.size() != 5)
        return std::nullopt;
    SimulatedCameraConfig camera;
    camera.mac = f[0].trimmed();
    camera.name = f[1];
    // toIPv4Address clears ipv4 for an IPv6 or unparsable address, and such an address is rejected
    // below.
    const QHostAddress address(f[2].trimmed());
    bool ipv4 = false;
    const quint32 value = address.toIPv4Address(&ipv4);
    if (camera.mac.isEmpty() || !ipv4)
        return std::nullopt;
    camera.settings.HostIP = address;
    camera.settings.GateWay = QHostAddress((value & 0xFFFFFF00u) | 1u);
    camera.settings.Submask = QHostAddress(0xFFFFFF00u);
    // With three fields the user stays "admin" and the password stays empty.
    if (f.size() == 5) {
        camera.user = f[3];
        camera.password = f[4];
    }
    return camera;
}

std::optional<Malformed> parseMalformed(const QString &kind)
{
    // Matching is exact and case-sensitive. None has no name here, so "none" or "Short" gives
    // nullopt.
    static const QList<QPair<QString, Malformed>> kinds = {{u"short"_s, Malformed::Short},
                                                           {u"long"_s, Malformed::Long},
                                                           {u"text"_s, Malformed::Text},
                                                           {u"type"_s, Malformed::Type},
                                                           {u"address"_s, Malformed::Address}};
    for (const auto &[name, value] : kinds) {
        if (name == kind)
            return value;
    }
    return std::nullopt;
}

CameraSimulator::CameraSimulator(CameraSimOptions options, FILE *log, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_log(log)
{}

bool CameraSimulator::start(QString *error)
{
    // The first camera that fails to open ends start with false, and open fills the error. Cameras
    // opened before it stay in m_cameras.
    for (const SimulatedCameraConfig &config : m_options.cameras) {
        auto camera = std::make_unique<SimulatedCamera>(
            config, m_options, [this](const QString &line) { writeLine(line); }, this);
        if (!camera->open(error))
            return false;
        m_cameras.push_back(std::move(camera));
    }
    if (m_options.broadcastListen) {
        // ShareAddress and ReuseAddressHint let this socket bind cameraPort alongside other
        // sockets on the same port.
        if (!m_broadcast.bind(*m_options.broadcastListen, m_options.cameraPort,
                              QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            *error = u"broadcast listener: "_s + m_broadcast.errorString();
            return false;
        }
        // Connected only after the bind succeeded.
        connect(&m_broadcast, &QUdpSocket::readyRead, this, &CameraSimulator::readBroadcasts);
    }
    return true;
}

void CameraSimulator::readBroadcasts()
{
    while (m_broadcast.hasPendingDatagrams()) {
        // The buffer is sized to the pending datagram, then resized to the byte count readDatagram
        // reports.
        QByteArray datagram(int(m_broadcast.pendingDatagramSize()), '\0');
        QHostAddress from;
        datagram.resize(m_broadcast.readDatagram(datagram.data(), datagram.size(), &from));
        // Every camera gets the same bytes and sender address.
        for (const auto &camera : m_cameras)
            camera->handleDatagram(datagram, from);
    }
}

void CameraSimulator::writeLine(const QString &line)
{
    m_lines.append(line);
    // Lines are kept for lines() even without a log file. Each write is flushed, so a reader sees
    // each packet's line at once.
    if (!m_log)
        return;
    std::fprintf(m_log, "%s\n", qPrintable(line));
    std::fflush(m_log);
}
