/*
 * Runs the "send" command, which sends one raw text to a central and prints the texts that central
 * answered within --wait ms. A TMainKivo is built from the LAN options, and its textReceived
 * signal collects answers coming from the target IP only. Over UDP the text is sent directly and
 * the whole wait is spent listening. Over TCP a KeepConnection host is installed and the TCP
 * server started. The central is asked over UDP to connect, and the text is sent only after that
 * connection arrives, followed by exitConfig and a wait for the close.
 */
#include "app/Clock.h"
#include "lan/CentralCommands.h"
#include "lan/Main_Form.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/TerminalInteraction.h"

using namespace Qt::StringLiterals;

namespace {

// Holds the central's connection open for the one command instead of sending it away.
struct KeepConnection : TcpConnectionHost
{
    QString ip;
    bool connected = false;
    bool closed = false;

    // Only the target IP's connection is accepted. Any other peer gets a default ConnectResult.
    ConnectResult IdTCPServerConnect(const QString &peerIp) override
    {
        if (peerIp != ip)
            return {};
        connected = true;
        return {true, {}};
    }
    // Once the target disconnects, closed stays true.
    void IdTCPServerDisconnect(const QString &peerIp) override { closed |= peerIp == ip; }
};

// The last argument that is neither an option nor an option's value.
QString commandText(const CommandContext &context)
{
    static const QStringList valued = {u"--ip"_s,           u"--wait"_s,        u"--broadcast"_s,
                                       u"--central-port"_s, u"--listen-port"_s, u"--tcp-port"_s};
    QString text;
    for (int i = 0; i < context.args.size(); ++i) {
        if (valued.contains(context.args[i]))
            ++i;
        else if (context.args[i] != u"--tcp"_s)
            text = context.args[i];
    }
    return text;
}

// Sends one raw command to a central, over UDP or over its TCP connection, and prints the
// texts the central answered within the wait.
int send(CommandContext &context)
{
    const QString ip = context.option(u"--ip"_s);
    const QString text = commandText(context);
    if (ip.isEmpty() || text.isEmpty())
        throw CommandError("usage: kivoctl send --ip IP [--tcp] [--wait MS] TEXT");
    bool ok = false;
    // The wait defaults to 1000 ms. A negative or non-numeric value is rejected.
    const int wait = context.option(u"--wait"_s, u"1000"_s).toInt(&ok);
    if (!ok || wait < 0)
        throw CommandError("--wait wants milliseconds");
    const bool tcp = context.flag(u"--tcp"_s);

    TerminalInteraction ui;
    SystemClock systemTime;
    TMainKivo kivo(lanEndpoints(context), ui, systemTime);
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    QObject::connect(&kivo, &TMainKivo::textReceived, [&](const QString &from, const QString &t) {
        if (from == ip)
            answers.push_back(toStd(t));
    });

    KeepConnection host;
    host.ip = ip;
    if (tcp) {
        kivo.setConnectionHost(&host);
        if (!kivo.startTcpServer())
            throw CommandError(
                toStd(u"cannot listen on TCP port %1: %2"_s.arg(kivo.endpoints().tcpPort)
                          .arg(kivo.tcpServerError())));
        // Over TCP the central is first asked by UDP to open its connection. The text can be sent
        // only once that connection is accepted.
        kivo.DirectUDPIPMessage(CentralCommands::getConfigDataTcp(), ip);
        runEventsFor(wait, [&] { return host.connected; });
        if (!host.connected)
            throw CommandError(toStd(u"the central at %1 did not connect"_s.arg(ip)));
        kivo.DirectTCPMessage(ip, text);
        // exitConfig follows the text so that the central closes the connection, which ends the
        // second wait early.
        kivo.DirectTCPMessage(ip, CentralCommands::exitConfig());
        runEventsFor(wait, [&] { return host.closed; });
    } else {
        kivo.DirectUDPIPMessage(text, ip);
        // Over UDP nothing ends the wait early, so the full wait is always spent collecting
        // answers.
        runEventsFor(wait);
    }
    // The host is detached before the local KeepConnection goes out of scope.
    kivo.setConnectionHost(nullptr);

    nlohmann::ordered_json result;
    result["ip"] = toStd(ip);
    result["transport"] = tcp ? "tcp" : "udp";
    result["sent"] = toStd(text);
    result["answers"] = answers;
    printJson(result);
    return 0;
}

} // namespace

KIVOCTL_COMMAND("send", "--ip IP [--tcp] [--wait MS] TEXT  send one raw command to a central",
                send);
