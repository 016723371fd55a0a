#pragma once

#include <QByteArray>
#include <QString>

// One message of a configuration transfer as it is handed to the LAN link, with the
// pause that follows it. Centrals give no flow control: these pauses are the only pacing.
struct TransferMessage
{
    enum class Transport { Tcp, Udp };

    Transport transport = Transport::Tcp;
    QString text;      // a text command; empty for a binary datagram
    QByteArray binary; // a binary datagram (clock, access interface)
    int waitAfter = 0; // milliseconds to wait once it has been sent
    // The wait runs on the main thread together with the send, keeping the window busy;
    // the access interface is paced that way.
    bool waitOnUiThread = false;
    // The clock datagram: its bytes are the local time, so the sender fills them in at
    // the moment it sends it, not when the list of messages is built.
    bool isClock = false;

    static TransferMessage tcp(const QString &text, int waitAfter = 0)
    {
        return {Transport::Tcp, text, {}, waitAfter, false};
    }
    static TransferMessage udp(const QString &text, int waitAfter = 0)
    {
        return {Transport::Udp, text, {}, waitAfter, false};
    }
    static TransferMessage datagram(const QByteArray &bytes, int waitAfter = 0)
    {
        return {Transport::Udp, {}, bytes, waitAfter, false};
    }
    // A clock datagram whose time is still to be filled in.
    static TransferMessage clock(int waitAfter = 0)
    {
        return {Transport::Udp, {}, {}, waitAfter, false, true};
    }
    bool isBinary() const { return !binary.isEmpty(); }
};
