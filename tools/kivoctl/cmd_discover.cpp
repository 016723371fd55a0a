/*
 * Implements "discover": opens the LAN listener, broadcasts one discovery request and collects
 * answers for --wait milliseconds (2000 by default). It then prints the answers as a JSON array of
 * mac, name, version and ip.
 */
#include "app/Clock.h"
#include "lan/Main_Form.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/TerminalInteraction.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Broadcasts the discovery request and prints every central that answered in time.
int discover(CommandContext &context)
{
    bool ok = false;
    const int wait = context.option(u"--wait"_s, u"2000"_s).toInt(&ok);
    if (!ok || wait < 0)
        throw CommandError("--wait wants milliseconds");

    TerminalInteraction ui;
    SystemClock systemTime;
    TMainKivo kivo(lanEndpoints(context), ui, systemTime);
    // A bind failure is reported with the port and the error text before any request goes out.
    if (!kivo.listenerOpen())
        throw CommandError(
            toStd(u"cannot listen on UDP port %1: %2"_s.arg(kivo.endpoints().listenPort)
                      .arg(kivo.listenerError())));

    nlohmann::ordered_json centrals = nlohmann::ordered_json::array();
    QSet<QString> seen;
    QObject::connect(
        &kivo, &TMainKivo::centralAnswered,
        [&](const QString &mac, const QString &ip, const QString &versao, const QString &nome) {
            // mac + ip is the key, so a central answering twice from the same address is listed
            // once. The same mac answering from another address is listed again.
            if (seen.contains(mac + ip))
                return;
            seen.insert(mac + ip);
            centrals.push_back({{"mac", toStd(mac)},
                                {"name", toStd(nome)},
                                {"version", toStd(versao)},
                                {"ip", toStd(ip)}});
        });
    kivo.FindUDPMessage();
    // Answers are only handled while this loop runs, so the array is complete when it returns.
    runEventsFor(wait);
    printJson(centrals);
    return 0;
}

} // namespace

KIVOCTL_COMMAND("discover", "[--wait MS] find the centrals on the LAN", discover);
