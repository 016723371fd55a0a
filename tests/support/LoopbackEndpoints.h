#pragma once

#include "lan/LanEndpoints.h"

#include <QHostAddress>
#include <QString>

// LAN endpoints of a test on one host: discovery and commands go to `broadcast` at
// centralPort, the program listens and serves the configuration connections on loopback
// (ephemeral ports unless tcpPort is given).
inline LanEndpoints loopbackEndpoints(quint16 centralPort,
                                      const QString &broadcast = QStringLiteral("127.0.0.1"),
                                      quint16 tcpPort = 0)
{
    LanEndpoints e;
    e.broadcastAddress = broadcast;
    e.centralPort = centralPort;
    e.listenAddress = QHostAddress::LocalHost;
    e.listenPort = 0;
    e.tcpAddress = QHostAddress::LocalHost;
    e.tcpPort = tcpPort;
    return e;
}
