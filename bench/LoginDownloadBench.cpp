// Logs in to a large generated account on the cloud simulator (a separate process on
// 127.0.0.1) and downloads every central, counting the service calls and comparing the
// time per call with a bare keep-alive HTTP round trip to the same server.
//
//   bench_login_download [--benchmark_...]

#include "bench/BenchSupport.h"
#include "cloud/HttpClient.h"
#include "cloud/Login.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapEnvelope.h"
#include "cloud/SoapTransport.h"
#include "model/EstruturaDeDados.h"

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
#include <string>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

constexpr int centralCount = 50;
constexpr int devicesPerCentral = 20; // 1000 devices in all
constexpr int scenesPerCentral = 4;
constexpr int stepsPerScene = 6;
constexpr int irChannelsPerCentral = 3;
constexpr int irCodesPerChannel = 10;

// The large account: one user with 50 centrals; per central 20 devices (an IR blaster,
// an access interface, keypad dimmers, plugs, finders and micro-modules) with two loads
// each (plugs and finders also a monitoring channel), keypads with keys, user codes,
// scenes with steps and schedules, and an IR blaster with remote controls and codes.
// Catalogues and parameters come from the demo seed.
json largeSeed()
{
    std::ifstream demoFile(KIVO_DEMO_SEED_PATH);
    const json demo = json::parse(demoFile);
    json tables;
    tables["icones"] = demo["tables"]["icones"];
    tables["gerador"] = demo["tables"]["gerador"];
    tables["parametros"] = demo["tables"]["parametros"];
    tables["usuarios"] = json::array({{{"id", 1},
                                       {"nome", "bench"},
                                       {"password", "bench1234"},
                                       {"email", "bench@kivo.example"},
                                       {"client", 1}}});
    int deviceId = 0, loadId = 0, monitorId = 0, keypadId = 0, keyId = 0, passwordId = 0;
    int sceneId = 0, stepId = 0, channelId = 0, codeId = 0;
    const int kinds[] = {4, 12, 2, 2, 1, 1, 1, 9, 9, 24};
    const std::string code = "0000 006D 0022 0002 0155 00AA 003F 0015 0069 003F 0015 0069 "
                             "003F 0015 0069 003F 0015 0069 0F6F";
    for (int c = 1; c <= centralCount; ++c) {
        char mac[32];
        std::snprintf(mac, sizeof mac, "00-AA-00-00-%02X-%02X", c / 256, c % 256);
        tables["centrais"].push_back({{"id", c},
                                      {"icones_id", 1},
                                      {"indice", c},
                                      {"mac", mac},
                                      {"nome", "Central " + std::to_string(c)},
                                      {"versao_firmware", "V2.01"},
                                      {"ordem", c}});
        tables["users_centrals_locals"].push_back(
            {{"id", c}, {"user_id", 1}, {"central_id", c}, {"local_id", 1}});
        int firstLoad = 0;
        for (int d = 0; d < devicesPerCentral; ++d) {
            const int tipo = kinds[d % 10];
            const int id = ++deviceId;
            tables["dispositivos"].push_back({{"id", id},
                                              {"user_central_local_id", c},
                                              {"icones_id", 3},
                                              {"nome", "Device " + std::to_string(id)},
                                              {"tipo", tipo},
                                              {"versao", tipo == 4 ? "2" : "1"},
                                              {"mac", d + 1},
                                              {"reconhecido", 1},
                                              {"monitoramento", tipo == 1 || tipo == 9}});
            for (int l = 1; l <= 2; ++l) {
                tables["cargas"].push_back({{"id", ++loadId},
                                            {"dispositivos_id", id},
                                            {"icones_id", 605},
                                            {"mac", d + 1},
                                            {"canal", l},
                                            {"tipo", tipo},
                                            {"nome", "Load " + std::to_string(loadId)},
                                            {"editavel", 1},
                                            {"set_acionamento", 1},
                                            {"set_status", 1},
                                            {"offset", 254},
                                            {"dimming_speed", -1}});
                if (firstLoad == 0)
                    firstLoad = loadId;
            }
            if (tipo == 1 || tipo == 9)
                tables["cargas_monitoramento"].push_back({{"id", ++monitorId},
                                                          {"dispositivos_id", id},
                                                          {"icones_id", 25},
                                                          {"mac", d + 1},
                                                          {"canal", 1},
                                                          {"tipo", tipo},
                                                          {"nome", "Monitor"}});
            if (tipo == 2 || tipo == 12) {
                const int keypad = ++keypadId;
                tables["keypads"].push_back({{"id", keypad},
                                             {"user_central_local_id", c},
                                             {"icones_id", 4},
                                             {"nome", "Keypad " + std::to_string(keypad)},
                                             {"mac", d + 1},
                                             {"versao", "1"},
                                             {"tipo", tipo},
                                             {"entradas", 4}});
                for (int k = 0; k < 4 && tipo == 2; ++k)
                    tables["keypads_keys"].push_back({{"id", ++keyId},
                                                      {"keypad_id", keypad},
                                                      {"key", 20 + k},
                                                      {"tipo", 1},
                                                      {"funcao", 1}});
                for (int p = 1; p <= 2 && tipo == 12; ++p)
                    tables["iat_senhas"].push_back({{"id", ++passwordId},
                                                    {"dispositivos_id", keypad},
                                                    {"cena_id", 1},
                                                    {"tamanho", 6},
                                                    {"senha", "123456"},
                                                    {"usuario", "User"},
                                                    {"ordem", p}});
            }
        }
        for (int s = 0; s < scenesPerCentral; ++s) {
            const int scene = ++sceneId;
            const bool schedule = s % 2 == 1;
            tables["cenas"].push_back({{"id", scene},
                                       {"user_central_local_id", c},
                                       {"user_id", 1},
                                       {"icones_id", 19},
                                       {"nome", "Scene " + std::to_string(scene)},
                                       {"descricao", "Scene"},
                                       {"key", s + 1},
                                       {"agendamento", schedule ? 1 : 0},
                                       {"minuto", schedule ? 30 : 254},
                                       {"hora", schedule ? 7 : 254},
                                       {"semana", schedule ? 62 : 254},
                                       {"dia", 254},
                                       {"mes", 254}});
            for (int st = 1; st <= stepsPerScene; ++st)
                tables["cenas_cargas_blocos"].push_back({{"id", ++stepId},
                                                         {"cenas_id", scene},
                                                         {"cargas_id", firstLoad + st},
                                                         {"blocos_id", 1},
                                                         {"valor", 100},
                                                         {"ordem", st},
                                                         {"ucl_id", c}});
        }
        tables["iavs"].push_back({{"id", c},
                                  {"user_central_local_id", c},
                                  {"mac", 1},
                                  {"modelo", 4},
                                  {"nome", "IR Blaster"}});
        for (int ch = 0; ch < irChannelsPerCentral; ++ch) {
            const int channel = ++channelId;
            tables["iavs_canais"].push_back({{"id", channel},
                                             {"iav_id", c},
                                             {"icones_id", 9},
                                             {"nome", "Remote " + std::to_string(channel)},
                                             {"quantidade", irCodesPerChannel}});
            for (int k = 1; k <= irCodesPerChannel; ++k)
                tables["iavs_irs"].push_back({{"id", ++codeId},
                                              {"iavs_canais_id", channel},
                                              {"icones_id", 27},
                                              {"nome", "Key " + std::to_string(k)},
                                              {"codigo", code},
                                              {"key", k}});
        }
    }
    return json{{"tables", tables}};
}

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
        recorded.push_back({endpoint, &service, &operation, args});
        return m_inner->call(endpoint, service, operation, args);
    }
    std::vector<RecordedCall> recorded; // the load runs on one thread

private:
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

// Logs in like the program and downloads every central, as one timed load.
LoadResult loginAndDownload(const QString &serverBase, const QString &programFolder)
{
    auto http = std::make_shared<HttpClient>();
    auto counting = std::make_shared<CountingTransport>(std::make_shared<HttpSoapTransport>(http));
    BenchLogin bench(counting, serverBase, programFolder, u"bench"_s, u"bench1234"_s);
    AccountLogin &login = *bench.login;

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

void BM_LoginAndDownloadLargeAccount(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString seedPath = folder.filePath(u"large.json"_s);
    {
        std::ofstream seed(seedPath.toStdString());
        seed << largeSeed().dump();
    }
    CloudSimulatorProcess simulator(seedPath);
    if (simulator.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    const double tinyMs = tinyRoundTripMs(simulator.port, 2000);

    for (auto _ : state) {
        // One untimed load first, so that the server's caches are as warm for the measured
        // loads as for the raw replays that follow them. Then loads and replays take turns,
        // and the medians count. The ratio compares each load with the replay right after
        // it, so that the machine's slower and faster spells do not fall on one side only.
        if (const LoadResult warmUp = loginAndDownload(simulator.base, folder.path());
            !warmUp.failure.isEmpty()) {
            state.SkipWithError(warmUp.failure.toStdString().c_str());
            return;
        }
        std::vector<double> loadMs, loadCpuMs, replayTotalMs, replayCpuMs, ratios;
        LoadResult last;
        for (int round = 0; round < 5; ++round) {
            last = loginAndDownload(simulator.base, folder.path());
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
