/*
 * Starts one SimulatedCentral per configured central, all sharing this object's options,
 * registration list and log. An optional extra socket takes broadcasts and hands each datagram to
 * every central in turn.
 */
#include "tools/centralsim/CentralSimulator.h"

using namespace Qt::StringLiterals;

// Accepts six two-digit hex groups joined by colons or dashes in any mix: "0a:1B-2c:3d:4e:5f"
// gives bytes 0A 1B 2C 3D 4E 5F. Any other form gives an empty array.
QByteArray parseMac(const QString &text)
{
    const QStringList parts = QString(text).replace(u':', u'-').split(u'-');
    if (parts.size() != 6)
        return {};
    QByteArray mac;
    for (const QString &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || part.size() != 2)
            return {};
        mac.append(char(value));
    }
    return mac;
}

// Members are initialised in declaration order, so m_registrations copies the options after they
// are moved in. Every central gets a reference to this one list.
CentralSimulator::CentralSimulator(SimulatorOptions options, FILE *log, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_registrations(m_options.registrations),
      m_log(log)
{}

bool CentralSimulator::start(QString *error)
{
    for (const SimulatedCentralConfig &config : m_options.centrals) {
        auto central =
            std::make_unique<SimulatedCentral>(config, m_options, m_registrations, m_log, this);
        // The first central that cannot open stops the start; centrals opened before it stay in
        // m_centrals.
        if (!central->open(error))
            return false;
        m_centrals.push_back(std::move(central));
    }
    if (m_options.broadcastListen) {
        if (!m_broadcast.bind(*m_options.broadcastListen, m_options.centralPort,
                              QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
            *error = u"broadcast listener: "_s + m_broadcast.errorString();
            return false;
        }
        connect(&m_broadcast, &QUdpSocket::readyRead, this, &CentralSimulator::readBroadcasts);
    }
    return true;
}

void CentralSimulator::readBroadcasts()
{
    while (m_broadcast.hasPendingDatagrams()) {
        QByteArray datagram(int(m_broadcast.pendingDatagramSize()), '\0');
        QHostAddress from;
        datagram.resize(m_broadcast.readDatagram(datagram.data(), datagram.size(), &from));
        // Every central receives each broadcast and decides for itself whether to act on it.
        for (const auto &central : m_centrals)
            central->handleDatagram(datagram, from);
    }
}
