#include "bench/DatagramFlood.h"

#include "lan/Main_Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFloodMs = 4000;
constexpr int kAnswerEveryMs = 100;

// A discovery answer of central n, as a central writes it.
QByteArray centralAnswer(int n)
{
    QByteArray b(43, '\0');
    b[0] = char(0x6F);
    b[6] = char(n >> 8);
    b[7] = char(n);
    b.replace(8, 6, "Sala " + QByteArray::number(n % 10));
    b.replace(34, 4, "V1.5");
    return b;
}

double residentMb()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// CPU time, in milliseconds, that the threads of this process named `name` have used.
double threadCpuMs(const QByteArray &name)
{
    double ms = 0;
    const QStringList tasks =
        QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile comm(u"/proc/self/task/%1/comm"_s.arg(task));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(u"/proc/self/task/%1/stat"_s.arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            ms += (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 /
                  double(sysconf(_SC_CLK_TCK));
    }
    return ms;
}

// Sends random datagrams of 1 to 1000 bytes (every sixth one 43 bytes starting 6F 00,
// shaped like an answer) to port as fast as it can, and a real answer every 100 ms.
struct Flood
{
    std::atomic<long> junk{0};
    std::atomic<int> answers{0};

    void run(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::mt19937 random(26);
        QByteArray datagram(1000, '\0');
        QElapsedTimer clock;
        clock.start();
        qint64 nextAnswer = 0;
        while (clock.elapsed() < kFloodMs) {
            if (clock.elapsed() >= nextAnswer) {
                const QByteArray answer = centralAnswer(answers);
                ::sendto(fd, answer.constData(), size_t(answer.size()), 0,
                         reinterpret_cast<const sockaddr *>(&to), sizeof to);
                ++answers;
                nextAnswer += kAnswerEveryMs;
            }
            const bool lookalike = junk % 6 == 0;
            const int size = lookalike ? 43 : int(random() % 1000) + 1;
            for (int i = 0; i < size; ++i)
                datagram[i] = char(random());
            if (lookalike) {
                datagram[0] = char(0x6F);
                datagram[1] = 0;
                datagram[20] = char(0x01);
            }
            ::sendto(fd, datagram.constData(), size_t(size), 0,
                     reinterpret_cast<const sockaddr *>(&to), sizeof to);
            ++junk;
        }
        ::close(fd);
    }
};

} // namespace

LanEndpoints floodEndpoints()
{
    LanEndpoints endpoints;
    endpoints.broadcastAddress = u"127.0.0.1"_s;
    endpoints.centralPort = 9;
    endpoints.listenAddress = QHostAddress::LocalHost;
    endpoints.listenPort = 0;
    endpoints.tcpAddress = QHostAddress::LocalHost;
    endpoints.tcpPort = 0;
    return endpoints;
}

void runJunkFlood(benchmark::State &state, TMainKivo &kivo)
{
    // The dropped answers' trace lines are counted, not printed.
    static std::atomic<long> dropped{0};
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            if (m.startsWith(u"discovery answer dropped"_s))
                ++dropped;
        });
    QSet<QString> centrals;
    QObject::connect(&kivo, &TMainKivo::centralAnswered,
                     [&](const QString &mac) { centrals.insert(mac); });
    dropped = 0;

    // The longest time between two ticks is the longest the main thread was busy.
    QElapsedTimer sinceTick;
    qint64 longestGapNs = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        sinceTick.start();
    });

    const double rssBefore = residentMb();
    const double listenerCpuBefore = threadCpuMs("UDP listener");
    double rssPeak = rssBefore;
    Flood flood;
    sinceTick.start();
    tick.start();
    std::thread sender([&] { flood.run(kivo.listenerPort()); });
    QElapsedTimer clock;
    clock.start();
    // The flood, then a second for the last datagrams to be read.
    // The memory is read every 20 ms, not after every event: reading /proc would load the
    // main thread as much as what is measured.
    qint64 nextRssRead = 0;
    while (clock.elapsed() < kFloodMs + 1000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (clock.elapsed() >= nextRssRead) {
            rssPeak = std::max(rssPeak, residentMb());
            nextRssRead = clock.elapsed() + 20;
        }
    }
    sender.join();
    tick.stop();

    state.counters["junk_sent"] = double(flood.junk);
    state.counters["answers_sent"] = double(flood.answers);
    state.counters["answers_handled"] = double(centrals.size());
    state.counters["centrals_made_of_junk"] =
        double(std::count_if(centrals.begin(), centrals.end(), [&](const QString &mac) {
            return !mac.startsWith(u"00-00-00-00-"_s);
        }));
    state.counters["lookalikes_dropped"] = double(dropped);
    state.counters["longest_handler_ms"] = double(longestGapNs) / 1e6;
    state.counters["rss_growth_mb"] = rssPeak - rssBefore;
    // The listener thread's own cost per datagram sent, whatever else loads the machine.
    state.counters["listener_us_per_datagram"] = (threadCpuMs("UDP listener") - listenerCpuBefore) *
                                                 1000.0 / double(flood.junk + flood.answers);
    qInstallMessageHandler(previous);
}
