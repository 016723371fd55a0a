#pragma once

#include <QHostAddress>
#include <QString>

// Addresses and ports of the LAN link. The defaults are those of the real installation;
// tests point everything at loopback and ephemeral ports.
struct LanEndpoints
{
    // Destination of the discovery broadcast and of trace lines.
    QString broadcastAddress = QStringLiteral("255.255.255.255");
    // Port of centrals: destination of every datagram to a central.
    quint16 centralPort = 8760;
    // Where the program listens for the centrals' datagrams (0: any free port).
    QHostAddress listenAddress = QHostAddress::AnyIPv4;
    quint16 listenPort = 8760;
    // Where the program accepts the centrals' TCP connections.
    QHostAddress tcpAddress = QHostAddress::AnyIPv4;
    quint16 tcpPort = 8762;
    // How long a write to a central's connection may make no progress before the
    // connection is closed as dead (a central that no longer reads).
    int tcpWriteTimeoutMs = 5000;
    // Destination port of camera datagrams.
    quint16 cameraPort = 34569;
    // Where the program listens for the cameras' answers (0: any free port).
    QHostAddress cameraListenAddress = QHostAddress::AnyIPv4;
    quint16 cameraListenPort = 34569;
};
