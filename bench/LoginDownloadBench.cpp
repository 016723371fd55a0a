// Logs in to a large generated account on the cloud simulator (a separate process on
// 127.0.0.1) and downloads every central, counting the service calls and comparing the
// time per call with a bare keep-alive HTTP round trip to the same server. Then the same
// load, and an upload sweep of 200 new devices, behind a server 50 ms away
// (kivo-cloudsim --delay-ms 50), against the time the same calls take one after the other.
//
//   bench_login_download [--benchmark_...]

#include "bench/BenchSupport.h"
#include "cloud/CentralSweep.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapEnvelope.h"
#include "cloud/SoapSyncService.h"
#include "cloud/SoapTransport.h"
#include "model/EstruturaDeDados.h"
#include "pages/login/LoginWorkflow.h"
#include "tests/support/LargeAccountSeed.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

using large_account::centralCount;
using large_account::devicesPerCentral;

// One service call as the program made it; turned into its wire request after the timed
// part, so that recording costs the measured load next to nothing.
struct RecordedCall
{
    QString endpoint;
    const SoapService *service;
    const SoapOperation *operation;
    QVariantList args;
};

// Counts the service calls that go through it and keeps them for the replay.
class CountingTransport final : public SoapTransport
{
public:
    explicit CountingTransport(std::shared_ptr<SoapTransport> inner) : m_inner(std::move(inner)) {}
    QVariant call(const QString &endpoint, const SoapService &service,
                  const SoapOperation &operation, const QVariantList &args) override
    {
        {
            std::lock_guard lock(m_mutex); // downloads call from several threads
            recorded.push_back({endpoint, &service, &operation, args});
        }
        return m_inner->call(endpoint, service, operation, args);
    }
    std::vector<RecordedCall> recorded; // read once the load is over

private:
    std::mutex m_mutex;
    std::shared_ptr<SoapTransport> m_inner;
};

// A bare HTTP/1.1 client on one kept-alive connection, blocking, without any of the
// program's layers: the floor a service call cannot go below.
class RawHttp
{
public:
    explicit RawHttp(quint16 port)
    {
        m_socket.connectToHost(u"127.0.0.1"_s, port);
        m_connected = m_socket.waitForConnected(5000);
    }
    bool roundTrip(const QByteArray &request)
    {
        if (!m_connected)
            return false;
        m_socket.write(request);
        QByteArray data;
        qsizetype bodyStart = -1, length = 0;
        while (bodyStart < 0 || data.size() < bodyStart + length) {
            if (!m_socket.waitForReadyRead(10000))
                return false;
            data += m_socket.readAll();
            if (bodyStart < 0 && data.contains("\r\n\r\n")) {
                bodyStart = data.indexOf("\r\n\r\n") + 4;
                const qsizetype field = data.toLower().indexOf("content-length:");
                if (field >= 0 && field < bodyStart)
                    length = data.mid(field + 15, data.indexOf('\r', field) - field - 15)
                                 .trimmed()
                                 .toLongLong();
            }
        }
        return true;
    }

private:
    QTcpSocket m_socket;
    bool m_connected = false;
};

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Mean time of a GET of a tiny answer.
double tinyRoundTripMs(quint16 port, int rounds)
{
    RawHttp raw(port);
    const QByteArray request = "GET /json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 20; ++i)
        raw.roundTrip(request);
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (!raw.roundTrip(request))
            return 0;
    }
    return msSince(start) / rounds;
}

// Processor time of the calling thread: what the client itself spends on a load.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The wire requests of the recorded calls.
std::vector<QByteArray> wireRequests(const std::vector<RecordedCall> &calls)
{
    std::vector<QByteArray> requests;
    requests.reserve(calls.size());
    for (const RecordedCall &call : calls) {
        const QByteArray body = buildSoapRequest(*call.service, *call.operation, call.args);
        requests.push_back("POST " + QUrl(call.endpoint).path().toUtf8() +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"" +
                           call.service->soapAction(*call.operation).toUtf8() +
                           "\"\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                           body);
    }
    return requests;
}

// Total time of sending the same requests again, one after the other.
double replayMs(quint16 port, const std::vector<QByteArray> &requests)
{
    RawHttp raw(port);
    const auto start = Clock::now();
    for (const QByteArray &request : requests) {
        if (!raw.roundTrip(request))
            return 0;
    }
    return msSince(start);
}

double peakMemoryMB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

struct LoadResult
{
    QString failure; // empty when the load worked
    double wallMs = 0;
    double cpuMs = 0;
    std::vector<RecordedCall> calls;
    qsizetype records = 0;
};

// Logs in like the program and downloads every central, as one timed load, with up to
// `connections` calls of a central's download under way at once.
LoadResult loginAndDownload(const QString &serverBase, const QString &programFolder,
                            int connections)
{
    auto http = std::make_shared<HttpClient>();
    auto counting = std::make_shared<CountingTransport>(std::make_shared<HttpSoapTransport>(http));
    BenchLogin bench(counting, serverBase, programFolder, u"bench"_s, u"bench1234"_s);
    AccountLogin &login = *bench.login;
    login.downloads().setConnections(connections);

    LoadResult result;
    const double cpu0 = threadCpuMs();
    const auto start = Clock::now();
    bool ok = login.send_login() == LoginResult::LoggedIn;
    int devices = 0;
    for (TCentral *central : login.current_bancodados()->lcentrais) {
        ok = ok && login.downloads().makeCentral(
                       userCentralLocalId(*central, bench.session.login.Id_Usuario), central);
        devices += central->ldispositivos.Count();
    }
    result.wallMs = msSince(start);
    result.cpuMs = threadCpuMs() - cpu0;
    if (!ok || devices != centralCount * devicesPerCentral)
        result.failure = u"load failed: "_s + bench.ui.lastMessage;
    result.calls = std::move(counting->recorded);
    result.records = login.current_bancodados()->recordCount();
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Writes the large account's seed into `folder`; answers the file's path.
QString writeLargeSeed(const QTemporaryDir &folder)
{
    const QString seedPath = folder.filePath(u"large.json"_s);
    std::ofstream seed(seedPath.toStdString());
    seed << large_account::largeSeed(KIVO_DEMO_SEED_PATH).dump();
    return seedPath;
}

void BM_LoginAndDownloadLargeAccount(benchmark::State &state)
{
    QTemporaryDir folder;
    CloudSimulatorProcess simulator(writeLargeSeed(folder));
    if (simulator.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    const double tinyMs = tinyRoundTripMs(simulator.port, 2000);

    for (auto _ : state) {
        // One call at a time: this load measures the client's own work per call against the
        // raw replay of the same calls. One untimed load first, so that the server's caches are as
        // warm for the measured loads as for the raw replays that follow them. Then loads and
        // replays take turns, and the medians count. The ratio compares each load with the replay
        // right after it, so that the machine's slower and faster spells do not fall on one side
        // only.
        if (const LoadResult warmUp = loginAndDownload(simulator.base, folder.path(), 1);
            !warmUp.failure.isEmpty()) {
            state.SkipWithError(warmUp.failure.toStdString().c_str());
            return;
        }
        std::vector<double> loadMs, loadCpuMs, replayTotalMs, replayCpuMs, ratios;
        LoadResult last;
        for (int round = 0; round < 5; ++round) {
            last = loginAndDownload(simulator.base, folder.path(), 1);
            if (!last.failure.isEmpty()) {
                state.SkipWithError(last.failure.toStdString().c_str());
                return;
            }
            loadMs.push_back(last.wallMs);
            loadCpuMs.push_back(last.cpuMs);
            const std::vector<QByteArray> requests = wireRequests(last.calls);
            const double cpu0 = threadCpuMs();
            replayTotalMs.push_back(replayMs(simulator.port, requests));
            replayCpuMs.push_back(threadCpuMs() - cpu0);
            if (replayTotalMs.back() > 0)
                ratios.push_back(loadMs.back() / replayTotalMs.back());
        }
        const double calls = double(last.calls.size());
        const double perCallMs = median(loadMs) / calls;
        const double floorMs = median(replayTotalMs) / calls;
        state.counters["calls"] = calls;
        state.counters["wall_ms"] = median(loadMs);
        state.counters["ms_per_call"] = perCallMs;
        state.counters["raw_same_call_ms"] = floorMs;
        state.counters["ratio_to_raw"] = ratios.empty() ? 0 : median(ratios);
        state.counters["client_cpu_ms_per_call"] = median(loadCpuMs) / calls;
        state.counters["raw_client_cpu_ms_per_call"] = median(replayCpuMs) / calls;
        state.counters["raw_tiny_get_ms"] = tinyMs;
        state.counters["peak_MB"] = peakMemoryMB();
        state.counters["records"] = double(last.records);
    }
}
BENCHMARK(BM_LoginAndDownloadLargeAccount)->Iterations(1)->Unit(benchmark::kMillisecond);

// A server this far away answers every call this much later.
constexpr int latencyMs = 50;

// The large account behind a distant server: login and download of every central with the
// program's concurrent downloads, against the serial floor (every call of the same run
// waiting its full latency, one after the other).
void BM_LoginAndDownloadAtLatency(benchmark::State &state)
{
    QTemporaryDir folder;
    CloudSimulatorProcess simulator(writeLargeSeed(folder),
                                    {u"--delay-ms"_s, QString::number(latencyMs)});
    if (simulator.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    for (auto _ : state) {
        const LoadResult load =
            loginAndDownload(simulator.base, folder.path(), int(state.range(0)));
        if (!load.failure.isEmpty()) {
            state.SkipWithError(load.failure.toStdString().c_str());
            return;
        }
        const double floorMs = double(load.calls.size()) * latencyMs;
        state.counters["calls"] = double(load.calls.size());
        state.counters["wall_ms"] = load.wallMs;
        state.counters["serial_floor_ms"] = floorMs;
        state.counters["ratio_to_serial_floor"] = load.wallMs / floorMs;
        state.counters["peak_MB"] = peakMemoryMB();
        state.counters["records"] = double(load.records);
    }
}
BENCHMARK(BM_LoginAndDownloadAtLatency)
    ->Arg(CentralDownload::maxConnections)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// 200 new devices with two new loads each, uploaded by one sweep of a central behind the
// distant server, against the serial floor of the same calls.
void BM_UploadSweepAtLatency(benchmark::State &state)
{
    constexpr int newDevices = 200;
    QTemporaryDir folder;
    CloudSimulatorProcess simulator(writeLargeSeed(folder),
                                    {u"--delay-ms"_s, QString::number(latencyMs)});
    if (simulator.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    for (auto _ : state) {
        auto http = std::make_shared<HttpClient>();
        auto counting =
            std::make_shared<CountingTransport>(std::make_shared<HttpSoapTransport>(http));
        BenchLogin bench(counting, simulator.base, folder.path(), u"bench"_s, u"bench1234"_s);
        if (bench.login->send_login() != LoginResult::LoggedIn) {
            state.SkipWithError("login failed");
            return;
        }
        TBancoDados &db = *bench.login->current_bancodados();
        TCentral *central = db.lcentrais[0];
        const int ucl = userCentralLocalId(*central, bench.session.login.Id_Usuario);
        for (int d = 0; d < newDevices; ++d) {
            TDispositivos *device = db.addDevice(central);
            device->user_central_local_id = ucl;
            device->tipo = 1;
            device->nome = u"New %1"_s.arg(d);
            device->modificado = true;
            for (int l = 0; l < 2; ++l) {
                TCargas *load = db.addLoad(device);
                load->nome = u"Load %1.%2"_s.arg(d).arg(l);
                load->canal = l + 1;
                load->modificado = true;
            }
        }
        const LoginSession &login = bench.session.login;
        SoapSyncService service(&bench.client, login.Nome_Usuario, login.Senha_Usuario,
                                login.Id_Usuario);
        CentralSweep sweep(service, RecordAccess(), {}, CentralSweep::Texts::SyncAll);
        sweep.setConnections(int(state.range(0)));
        const std::size_t before = counting->recorded.size();
        const auto start = Clock::now();
        const std::optional<SweepFailure> failure = sweep.run(central);
        const double wallMs = msSince(start);
        if (failure) {
            state.SkipWithError(failure->message.toStdString().c_str());
            return;
        }
        const double calls = double(counting->recorded.size() - before);
        state.counters["calls"] = calls;
        state.counters["wall_ms"] = wallMs;
        state.counters["serial_floor_ms"] = calls * latencyMs;
        state.counters["ratio_to_serial_floor"] = wallMs / (calls * latencyMs);
    }
}
BENCHMARK(BM_UploadSweepAtLatency)
    ->Arg(CentralDownload::maxConnections)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
