// One full configuration transfer of the demo account's larger central over the virtual
// LAN, with real pauses, against a simulated central: reports the wall time of the
// transfer divided by the sum of its nominal pauses. Sends to the installation's ports:
// run it only through bench/transfer_bench.sh, which builds the lab.
//
//   bench_transfer [--benchmark_...]

#include "app/Clock.h"
#include "app/Pacer.h"
#include "app/SilentInteraction.h"
#include "bench/BenchSupport.h"
#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "lan/LanCentralLink.h"
#include "lan/Main_Form.h"
#include "lan/RfTableSender.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TransferRecorder.h"
#include "lan/transfer/TransferWorkers.h"
#include "model/EstruturaDeDados.h"
#include "pages/login/LoginWorkflow.h"
#include "tests/support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// The computer's clock, for the link objects whose clock messages nothing here reads.
const SystemClock kSystemClock{};

namespace {

// Everything a central sends in a transfer, as the number of nominal pause milliseconds.
qint64 nominalPauses(TCentral *central)
{
    TransferRecorder recorder;
    SilentInteraction ui;
    ConfigurationTransfer dry(
        {.transport = recorder, .pacer = recorder, .ui = ui, .threaded = false}, kSystemClock);
    const int step = central->step, objetivo = central->objetivo;
    const bool conectado = central->conectado;
    central->step = 1;
    central->objetivo = 11;
    central->conectado = true;
    dry.startWorker(central);
    central->step = step;
    central->objetivo = objetivo;
    central->conectado = conectado;
    return recorder.totalWait();
}

// Each iteration has its own transfer; the link starts the workers of the one in use.
struct IterationTransfer : TransferWorkers
{
    ConfigurationTransfer *transfer = nullptr;
    void startWorker(TCentral *central) override
    {
        if (transfer)
            transfer->startWorker(central);
    }
};

void BM_FullTransferOfTheLargerDemoCentral(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("KIVO_NETLAB")) {
        state.SkipWithError("sends to the installation's ports: run it through transfer_bench.sh");
        return;
    }
    // The cloud simulator with the demo accounts, on loopback inside the PC side of the lab.
    CloudSimulatorProcess cloud(QStringLiteral(KIVO_DEMO_SEED_PATH));
    if (cloud.base.isEmpty()) {
        state.SkipWithError("the cloud simulator did not start");
        return;
    }
    QTemporaryDir folder;
    BenchLogin bench(std::make_shared<HttpSoapTransport>(std::make_shared<HttpClient>()),
                     cloud.base, folder.path(), u"demo"_s, u"demo1234"_s);
    AccountLogin &login = *bench.login;
    SilentInteraction &ui = bench.ui;
    if (login.send_login() != LoginResult::LoggedIn) {
        state.SkipWithError(("login failed: " + ui.lastMessage.toStdString()).c_str());
        return;
    }
    TBancoDados &db = *login.current_bancodados();
    TCentral *larger = nullptr;
    qint64 largest = -1;
    for (TCentral *central : db.lcentrais) {
        if (!login.downloads().makeCentral(
                userCentralLocalId(*central, bench.session.login.Id_Usuario), central)) {
            state.SkipWithError("download failed");
            return;
        }
        if (const qint64 pauses = nominalPauses(central); pauses > largest) {
            largest = pauses;
            larger = central;
        }
    }

    TMainKivo kivo(LanEndpoints{}, ui, kSystemClock);
    IterationTransfer workers;
    NoRfTableSender noRfTables;
    LanCentralLink lan(kivo, bench.session, workers, noRfTables);
    QObject::connect(&lan, &CentralLink::centralAnswered,
                     [larger](const QString &mac, const QString &ip) {
                         if (mac == larger->mac)
                             larger->IP = ip;
                     });
    lan.findCentrals();
    if (!waitUntil([larger] { return !larger->IP.isEmpty(); }, 3000)) {
        state.SkipWithError("the central did not answer the discovery");
        return;
    }

    for (auto _ : state) {
        LanTransferTransport wire(kivo);
        SleepingPacer pauses;
        TransferRecorder recorder(&wire, &pauses);
        ConfigurationTransfer transfer({.transport = recorder, .pacer = recorder, .ui = ui},
                                       kSystemClock);
        QElapsedTimer wall;
        bool finished = false;
        QObject::connect(&transfer, &ConfigurationTransfer::workerStarted, [&] { wall.start(); });
        QObject::connect(&transfer, &ConfigurationTransfer::workerFinished,
                         [&] { finished = true; });
        workers.transfer = &transfer;
        larger->enviar_configuracoes = true;
        larger->step = 1;
        larger->objetivo = 11;
        if (!lan.SolicitaConexao(larger)) {
            state.SkipWithError(("cannot listen: " + kivo.tcpServerError().toStdString()).c_str());
            return;
        }
        if (!waitUntil([&] { return finished; }, 120000)) {
            state.SkipWithError("the transfer did not end");
            return;
        }
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        workers.transfer = nullptr;
        const double nominal = double(recorder.totalWait()) / 1000.0;
        state.counters["messages"] = double(recorder.entries().size());
        state.counters["nominal_s"] = nominal;
        state.counters["wall_s"] = seconds;
        state.counters["wall_per_nominal"] = seconds / nominal;
        state.SetLabel(larger->nome.toStdString());
    }
}
BENCHMARK(BM_FullTransferOfTheLargerDemoCentral)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
