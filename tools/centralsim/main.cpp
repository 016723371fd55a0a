/*
 * Builds SimulatorOptions from the command line and starts the simulator, with stdout as its JSON
 * log, then runs the Qt event loop. Any malformed value ends the program with a message on stderr
 * and status 2. IR learning reports come either from a hex file or from a generated NEC press.
 * Ports, store results and firmware behaviour override the option defaults only when given.
 */
#include "tools/centralsim/CentralSimulator.h"
#include "tools/centralsim/IrSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Prints the message to stderr and exits with status 2; it never returns.
[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "kivo-centralsim: %s\n", qPrintable(message));
    std::exit(2);
}

int number(const QString &text, const QString &what)
{
    bool ok = false;
    // Parses the text as a decimal number: "8760" gives 8760, while "8760x" or an empty text ends
    // the program.
    const int value = text.toInt(&ok);
    if (!ok)
        fail(u"%1: not a number: %2"_s.arg(what, text));
    return value;
}

// A file of IR learning reports: one datagram per line, as hexadecimal bytes.
QList<QByteArray> readReports(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(u"cannot read %1"_s.arg(path));
    QList<QByteArray> reports;
    while (!file.atEnd()) {
        // Skips blank lines and lines starting with #. QByteArray::fromHex skips non-hex
        // characters, so "0B 00 FF" and "0B00FF" give the same datagram.
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            reports.append(QByteArray::fromHex(line));
    }
    return reports;
}

// "KEY:RESULT" or "KEY:RESULTxTIMES".
IrStoreScriptEntry readStoreScript(const QString &value)
{
    const QStringList f = value.split(u':');
    if (f.size() != 2)
        fail(u"bad --ir-store-script %1 (want KEY:RESULT[xTIMES])"_s.arg(value));
    const QStringList r = f[1].split(u'x');
    const QString what = u"--ir-store-script"_s;
    // "5:3x2" gives key 5, result 3, two times. "5:3" gives one time. "5:3x" fails, because the
    // empty count is not a number.
    return {number(f[0], what), number(r[0], what), r.size() > 1 ? number(r[1], what) : 1};
}

// "nec:ADDRESS:COMMAND": a generated press of an NEC remote control.
QByteArray generatedSignal(const QString &value)
{
    const QStringList f = value.split(u':');
    if (f.size() != 3 || f[0] != u"nec"_s)
        fail(u"bad --ir-signal %1 (want nec:ADDRESS:COMMAND)"_s.arg(value));
    // The address and command are cut to their low byte, so 256 becomes 0.
    return IrSignals::necPress(quint8(number(f[1], u"--ir-signal"_s)),
                               quint8(number(f[2], u"--ir-signal"_s)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Simulated centrals: answer discovery and commands, connect back over TCP, log what "
        "they receive as JSON lines on stdout."_s);
    parser.addHelpOption();
    parser.addOptions({
        {u"central"_s, u"A central: MAC,NAME,VERSION,ADDRESS (repeatable)."_s, u"fields"_s},
        {u"listen"_s, u"Address receiving broadcasts (default 0.0.0.0; \"none\")."_s, u"addr"_s},
        {u"port"_s, u"The centrals' UDP port (default 8760)."_s, u"port"_s},
        {u"program-port"_s, u"Port answers are sent to (default 8760)."_s, u"port"_s},
        {u"tcp-port"_s, u"Port of the program's TCP server (default 8762)."_s, u"port"_s},
        {u"register"_s, u"A device announced after REGISTER DEVICE: MAC,V,ID (repeatable)."_s,
         u"fields"_s},
        {u"mvx-error"_s, u"Answer REGISTER MVX with an error."_s},
        {u"delete-ir-error"_s, u"Answer DELETE ALL IR with an error."_s},
        {u"ir-store-result"_s, u"Result code of a store-IR request (default 1)."_s, u"r"_s},
        {u"ir-reports"_s, u"File of IR learning reports sent on CAPTURE IR."_s, u"file"_s},
        {u"ir-signal"_s, u"A generated signal reported on CAPTURE IR: nec:ADDRESS:COMMAND."_s,
         u"signal"_s},
        {u"ir-parts"_s, u"Datagrams of the generated signal's report: 1 or 2 (default 1)."_s,
         u"n"_s},
        {u"ir-store-script"_s,
         u"Store result for a key's next attempts: KEY:RESULT[xTIMES] (repeatable)."_s,
         u"script"_s},
        {u"firmware-ack"_s, u"Acknowledgement of each firmware line (default 0; \"none\")."_s,
         u"r"_s},
        {u"firmware-verdict"_s,
         u"Verdict on a whole firmware image (default 0 when it arrived complete, else 1)."_s,
         u"c"_s},
        {u"firmware-refuse-line"_s,
         u"Refuse this firmware line (0-based) the first time it comes."_s, u"n"_s},
        {u"firmware-out"_s, u"Folder where each complete firmware image is written."_s, u"dir"_s},
    });
    // Handles --help and rejects unknown options before any value is read.
    parser.process(app);

    SimulatorOptions options;
    for (const QString &value : parser.values(u"central"_s)) {
        const QStringList f = value.split(u',');
        // Each --central needs exactly four comma-separated fields: a MAC that parseMac accepts, a
        // name, a version and a valid address. A name therefore cannot contain a comma.
        if (f.size() != 4 || parseMac(f[0]).isEmpty() || QHostAddress(f[3]).isNull())
            fail(u"bad --central %1 (want MAC,NAME,VERSION,ADDRESS)"_s.arg(value));
        options.centrals.append({parseMac(f[0]), f[1], f[2], QHostAddress(f[3])});
    }
    if (options.centrals.isEmpty())
        fail(u"no --central given"_s);
    if (parser.isSet(u"listen"_s)) {
        const QString listen = parser.value(u"listen"_s);
        // With "none" there is no broadcast listener, so the centrals get only unicast datagrams.
        if (listen == u"none"_s)
            options.broadcastListen.reset();
        else
            options.broadcastListen = QHostAddress(listen);
    }
    // Port values are cut to 16 bits, so 70000 becomes 4464.
    if (parser.isSet(u"port"_s))
        options.centralPort = quint16(number(parser.value(u"port"_s), u"--port"_s));
    if (parser.isSet(u"program-port"_s))
        options.programPort = quint16(number(parser.value(u"program-port"_s), u"--program-port"_s));
    if (parser.isSet(u"tcp-port"_s))
        options.tcpPort = quint16(number(parser.value(u"tcp-port"_s), u"--tcp-port"_s));
    for (const QString &value : parser.values(u"register"_s)) {
        const QStringList f = value.split(u',');
        if (f.size() != 3)
            fail(u"bad --register %1 (want MAC,V,ID)"_s.arg(value));
        // Here MAC, version and ID are plain integers. They are announced in the given order, one
        // per REGISTER DEVICE, across all centrals.
        options.registrations.append({number(f[0], u"--register"_s), number(f[1], u"--register"_s),
                                      number(f[2], u"--register"_s)});
    }
    // Each flag only switches its answer from OK to ERROR.
    options.mvxOk = !parser.isSet(u"mvx-error"_s);
    options.deleteAllIrOk = !parser.isSet(u"delete-ir-error"_s);
    if (parser.isSet(u"ir-store-result"_s))
        options.irStoreResult = number(parser.value(u"ir-store-result"_s), u"--ir-store-result"_s);
    if (parser.isSet(u"ir-reports"_s))
        options.irLearningReports = readReports(parser.value(u"ir-reports"_s));
    if (parser.isSet(u"ir-signal"_s)) {
        const int parts =
            parser.isSet(u"ir-parts"_s) ? number(parser.value(u"ir-parts"_s), u"--ir-parts"_s) : 1;
        // A generated signal replaces any reports read from --ir-reports. --ir-parts takes effect
        // only together with --ir-signal.
        options.irLearningReports =
            IrSignals::learningReports(generatedSignal(parser.value(u"ir-signal"_s)), parts);
    }
    // Script entries keep their command-line order.
    for (const QString &value : parser.values(u"ir-store-script"_s))
        options.irStoreScript.append(readStoreScript(value));
    if (parser.isSet(u"firmware-ack"_s)) {
        const QString ack = parser.value(u"firmware-ack"_s);
        // "none" clears the default acknowledgement of 0, so a central that acknowledges lines
        // stays silent.
        options.firmwareAck =
            ack == u"none"_s ? std::nullopt : std::optional<int>(number(ack, u"--firmware-ack"_s));
    }
    if (parser.isSet(u"firmware-refuse-line"_s))
        options.firmwareRefuseLine =
            number(parser.value(u"firmware-refuse-line"_s), u"--firmware-refuse-line"_s);
    // When the option is not set, the folder name is empty.
    options.firmwareOut = parser.value(u"firmware-out"_s);
    if (parser.isSet(u"firmware-verdict"_s))
        options.firmwareVerdict =
            number(parser.value(u"firmware-verdict"_s), u"--firmware-verdict"_s);

    // stdout carries only JSON lines; the ready message and all errors go to stderr.
    CentralSimulator simulator(options, stdout);
    QString error;
    // If start fails, its error text is printed and the program exits with status 2.
    if (!simulator.start(&error))
        fail(error);
    std::fprintf(stderr, "kivo-centralsim: %lld centrals ready\n",
                 static_cast<long long>(options.centrals.size()));
    return app.exec();
}
