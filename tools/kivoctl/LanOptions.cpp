/*
 * Reads LAN address and port overrides from the command options, and runs the Qt event loop in
 * short slices for waits.
 */
#include "tools/kivoctl/LanOptions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

quint16 port(const CommandContext &context, const QString &name, quint16 fallback)
{
    const QString text = context.option(name);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // Non-numbers and values above 65535 are rejected rather than truncated into a quint16, e.g.
    // "70000" fails while "0" passes.
    if (!ok || value > 65535)
        throw CommandError(toStd(name + u" wants a port number"_s));
    return quint16(value);
}

} // namespace

LanEndpoints lanEndpoints(const CommandContext &context)
{
    LanEndpoints e;
    e.broadcastAddress = context.option(u"--broadcast"_s, e.broadcastAddress);
    e.centralPort = port(context, u"--central-port"_s, e.centralPort);
    e.listenPort = port(context, u"--listen-port"_s, e.listenPort);
    e.tcpPort = port(context, u"--tcp-port"_s, e.tcpPort);
    e.cameraPort = port(context, u"--camera-port"_s, e.cameraPort);
    e.cameraListenPort = port(context, u"--camera-listen-port"_s, e.cameraListenPort);
    return e;
}

void runEventsFor(int ms, const std::function<bool()> &done)
{
    QDeadlineTimer deadline(ms);
    // Each pass handles events for at most 20 ms, then sleeps 2 ms. done is checked before every
    // pass, and a null done waits the full time.
    while (!deadline.hasExpired() && !(done && done())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}
