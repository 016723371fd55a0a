// An acknowledged firmware update of a 2000-line image over the virtual LAN against a
// simulated central, next to the same 2000 line/acknowledgement exchanges made with a bare
// socket: the difference per line is the program's own overhead (sender thread, hand-over
// of the acknowledgement, progress). Sends to the installation's ports: run it only
// through bench/firmware_bench.sh, which builds the lab.
//
//   bench_firmware [--benchmark_...]

#include "app/Clock.h"
#include "app/Pacer.h"
#include "app/SilentInteraction.h"
#include "firmware/FirmwareImage.h"
#include "firmware/TEnvioFirmware.h"
#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/TransferWorkers.h"
#include "model/Session.h"
#include "pages/firmware/CentralFirmwareUpdate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages nothing here reads.
const SystemClock kSystemClock{};

namespace {

const QString CentralIp = u"10.87.60.10"_s;
constexpr int kLines = 2000;

QStringList image()
{
    QStringList lines;
    for (int i = 0; i < kLines; ++i) {
        QByteArray payload{char(i >> 8), char(i & 0xFF)};
        for (int k = 0; k < 16; ++k)
            payload.append(char((i * 7 + k * 13) % 251));
        QString line = u"S1%1"_s.arg(payload.size() + 1, 2, 16, QLatin1Char('0')).toUpper() +
                       QString::fromLatin1(payload.toHex().toUpper()) + u"00"_s;
        int sum = payload.size() + 1;
        for (char c : payload)
            sum += quint8(c);
        line.replace(line.size() - 2, 2,
                     u"%1"_s.arg(255 - sum % 256, 2, 16, QLatin1Char('0')).toUpper());
        lines << line;
    }
    return lines;
}

struct NoWorkers : TransferWorkers
{
    void startWorker(TCentral *) override {}
};

// The central's answer time: each line sent and its acknowledgement awaited on a bare
// socket bound to the program's port.
void BM_CentralAnswerTime(benchmark::State &state)
{
    const QStringList lines = image();
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, 8760)) {
        state.SkipWithError("cannot bind the program's port");
        return;
    }
    double perLine = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kLines; ++i) {
            socket.writeDatagram(firmwareLineDatagram(i, lines.at(i)), QHostAddress(CentralIp),
                                 8760);
            if (!socket.waitForReadyRead(3000)) {
                state.SkipWithError("no acknowledgement");
                return;
            }
            socket.receiveDatagram();
        }
        socket.writeDatagram(firmwareEndDatagram(kLines), QHostAddress(CentralIp), 8760);
        socket.waitForReadyRead(3000);
        socket.receiveDatagram();
        perLine = timer.nsecsElapsed() / 1e6 / kLines;
    }
    state.counters["ms_per_line"] = perLine;
}

void BM_AcknowledgedUpdate2000Lines(benchmark::State &state)
{
    SilentInteraction ui;
    Session session;
    NoWorkers workers;
    TMainKivo kivo(LanEndpoints{}, ui, kSystemClock);
    NoRfTableSender noRfTables;
    LanCentralLink link(kivo, session, workers, noRfTables);
    SleepingPacer pacer;
    const QStringList lines = image();
    double perLine = 0;
    for (auto _ : state) {
        CentralFirmwareUpdate update(link, pacer, CentralIp, lines, true);
        update.setVerdictWaitMs(5000);
        int code = -1;
        QObject::connect(&update, &CentralFirmwareUpdate::finished,
                         [&code](int c, const QString &) { code = c; });
        QElapsedTimer timer;
        timer.start();
        update.start();
        while (code < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (code != 0) {
            state.SkipWithError("the update failed");
            return;
        }
        // The 150 ms pause after the end datagram is the protocol's, not overhead.
        perLine = (timer.nsecsElapsed() / 1e6 - TEnvioFirmware::kAfterEndMs) / kLines;
    }
    state.counters["ms_per_line"] = perLine;
}

} // namespace

BENCHMARK(BM_CentralAnswerTime)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AcknowledgedUpdate2000Lines)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
