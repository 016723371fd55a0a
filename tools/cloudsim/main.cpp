/*
 * Starts the cloud simulator from the command line. It parses the options, validates the listen
 * address, fills SimulatorOptions and then runs the Qt event loop. Exit status 2 means a bad
 * --listen or --delay-ms value, and 1 means the simulator could not start. Otherwise the value of
 * app.exec() is returned.
 */
#include "tools/cloudsim/CloudSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"kivo-cloudsim"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Stand-in for the account and firmware services, the public lookups and the web "
        "configuration site, on one HTTP server bound to the given address only."_s);
    parser.addHelpOption();
    const QCommandLineOption listen(u"listen"_s, u"Address and port to bind (port 0: any)."_s,
                                    u"ADDR:PORT"_s);
    const QCommandLineOption db(u"db"_s, u"SQLite store file, or :memory:."_s, u"FILE"_s,
                                u":memory:"_s);
    const QCommandLineOption seed(u"seed"_s, u"Seed file for empty stores."_s, u"FILE"_s);
    const QCommandLineOption log(u"log"_s, u"Request log (JSON lines)."_s, u"FILE"_s);
    const QCommandLineOption fault(u"fault"_s, u"Fault to inject: OP=KIND[:N]."_s, u"RULE"_s);
    const QCommandLineOption delay(u"delay-ms"_s,
                                   u"Hold every answer N ms, plus up to JITTER ms, per request."_s,
                                   u"N[:JITTER]"_s);
    parser.addOptions({listen, db, seed, log, fault, delay});
    parser.process(app);

    QTextStream err(stderr);
    const QString endpoint = parser.value(listen);
    // The last colon splits host from port so that an IPv6 host can keep its own colons. For
    // example, "[::1]:8080" gives host "[::1]" and port 8080, and the brackets are then stripped.
    // With no colon, or a colon at index 0, portOk stays false and the option is rejected.
    const qsizetype colon = endpoint.lastIndexOf(u':');
    bool portOk = false;
    const uint port = colon > 0 ? endpoint.mid(colon + 1).toUInt(&portOk) : 0;
    QString host = colon > 0 ? endpoint.left(colon) : QString();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    const QHostAddress address(host);
    // A host that QHostAddress cannot parse, such as a name rather than a numeric address, leaves
    // the address null and is rejected. Port 0 passes the check.
    if (!portOk || port > 65535 || address.isNull()) {
        err << "kivo-cloudsim: --listen needs a numeric ADDR:PORT, e.g. 127.0.0.1:8080\n";
        return 2;
    }

    cloudsim::SimulatorOptions options;
    options.db = parser.value(db);
    options.seed = parser.value(seed);
    options.log = parser.value(log);
    options.faults = parser.values(fault);
    // The delay is parsed only when the option is given, so otherwise options keep their default
    // latency.
    if (parser.isSet(delay) && !cloudsim::parseLatency(parser.value(delay), &options)) {
        err << "kivo-cloudsim: --delay-ms needs N or N:JITTER (milliseconds)\n";
        return 2;
    }

    cloudsim::CloudSimulator simulator;
    QString error;
    // The port has already been checked to be at most 65535, so the cast to quint16 cannot
    // truncate it.
    if (!simulator.start(options, address, quint16(port), &error)) {
        err << "kivo-cloudsim: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "listening on " << simulator.baseUrl() << Qt::endl;
    return app.exec();
}
