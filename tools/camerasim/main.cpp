/*
 * Command-line front end of the camera simulator. Each --camera becomes a camera configuration,
 * and --twice, --late and --malformed then change cameras found by MAC, so all cameras are read
 * first. Any bad value ends the program through fail() before the simulator starts. Once it runs,
 * packet lines go to stdout while status and errors go to stderr.
 */
#include "tools/camerasim/CameraSimulator.h"
#include "tools/camerasim/CameraWire.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Exit status 2 marks a usage or startup error. The message goes to stderr so that stdout carries
// only packet lines.
[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "kivo-camerasim: %s\n", qPrintable(message));
    std::exit(2);
}

int number(const QString &text, const QString &what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Text that is not an integer is refused, and so is a negative value, e.g. "5s" or "-1".
    if (!ok || value < 0)
        fail(u"%1: not a number: %2"_s.arg(what, text));
    return value;
}

// The camera of a behaviour option, named by its MAC in any letter case.
SimulatedCameraConfig &cameraOf(CameraSimOptions &options, const QString &mac, const char *option)
{
    for (SimulatedCameraConfig &camera : options.cameras) {
        if (camera.mac.compare(mac, Qt::CaseInsensitive) == 0)
            return camera;
    }
    // fail() does not return, so no return is needed after the loop; an unknown MAC ends the
    // program.
    fail(u"--%1: no camera %2"_s.arg(QLatin1StringView(option), mac));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Simulated IP cameras: answer the cameras' search, take change requests, log every "
        "packet as a JSON line on stdout."_s);
    parser.addHelpOption();
    parser.addOptions({
        {u"camera"_s, u"A camera: MAC,NAME,ADDRESS[,USER,PASSWORD] (repeatable)."_s, u"fields"_s},
        {u"listen"_s, u"Address receiving broadcasts (default 0.0.0.0; \"none\")."_s, u"addr"_s},
        {u"port"_s, u"The cameras' UDP port (default 34569)."_s, u"port"_s},
        {u"answer-port"_s, u"Port answers are sent to (default 34569)."_s, u"port"_s},
        {u"twice"_s, u"The camera MAC answers every search twice (repeatable)."_s, u"mac"_s},
        {u"late"_s, u"MAC,MS: the camera answers a search MS milliseconds late."_s, u"fields"_s},
        {u"malformed"_s,
         u"MAC,KIND: the camera's answer is malformed; KIND is short, long, text, type or "
         "address."_s,
         u"fields"_s},
    });
    parser.process(app);

    CameraSimOptions options;
    for (const QString &value : parser.values(u"camera"_s)) {
        const auto camera = parseCamera(value);
        if (!camera)
            fail(u"bad --camera %1 (want MAC,NAME,ADDRESS[,USER,PASSWORD])"_s.arg(value));
        // An answer has room for only 414 characters of text after its header. A camera whose
        // fields make the JSON longer is therefore refused at startup.
        if (CameraWire::answerText(*camera).size() > 414)
            fail(u"--camera %1: the answer would not fit in 414 characters"_s.arg(value));
        options.cameras.append(*camera);
    }
    if (options.cameras.isEmpty())
        fail(u"no --camera given"_s);
    if (parser.isSet(u"listen"_s)) {
        const QString listen = parser.value(u"listen"_s);
        // "none" turns the broadcast listener off; any other value is taken as the address to
        // listen on.
        if (listen == u"none"_s)
            options.broadcastListen.reset();
        else
            options.broadcastListen = QHostAddress(listen);
    }
    if (parser.isSet(u"port"_s))
        options.cameraPort = quint16(number(parser.value(u"port"_s), u"--port"_s));
    if (parser.isSet(u"answer-port"_s))
        options.answerPort = quint16(number(parser.value(u"answer-port"_s), u"--answer-port"_s));
    for (const QString &mac : parser.values(u"twice"_s))
        cameraOf(options, mac, "twice").twice = true;
    for (const QString &value : parser.values(u"late"_s)) {
        // Each value must split into exactly two fields. A later --late for the same camera
        // overrides an earlier one.
        const QStringList f = value.split(u',');
        if (f.size() != 2)
            fail(u"bad --late %1 (want MAC,MS)"_s.arg(value));
        cameraOf(options, f[0], "late").lateMs = number(f[1], u"--late"_s);
    }
    for (const QString &value : parser.values(u"malformed"_s)) {
        const QStringList f = value.split(u',');
        // A wrong field count and an unknown kind give the same error.
        const auto kind = f.size() == 2 ? parseMalformed(f[1]) : std::nullopt;
        if (!kind)
            fail(u"bad --malformed %1 (want MAC,short|long|text|type|address)"_s.arg(value));
        cameraOf(options, f[0], "malformed").malformed = *kind;
    }

    // Packet log lines are written to stdout.
    CameraSimulator simulator(options, stdout);
    QString error;
    if (!simulator.start(&error))
        fail(error);
    // Printed only after start() has succeeded.
    std::fprintf(stderr, "kivo-camerasim: %lld cameras ready\n",
                 static_cast<long long>(options.cameras.size()));
    return app.exec();
}
