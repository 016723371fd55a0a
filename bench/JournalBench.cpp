// What the journal of pending changes costs: one edit written to the journal (the
// account has 200 devices with two loads each), and the upload sweep of those 200 new
// devices with their loads against a service that answers every call after 50 ms, with
// and without the journal following it. Targets: at most 1 ms per edit, at most 5% on
// the sweep. An edit waits for one synced commit; the disk's own time for that is
// measured on its own.
//
//   bench_journal [--benchmark_...]

#include "cloud/CentralSweep.h"
#include "cloud/RecordAccess.h"
#include "model/EstruturaDeDados.h"
#include "model/SyncService.h"
#include "model/journal/ChangeJournal.h"
#include "model/journal/JournalRecorder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Answers every upload after the latency with a new id.
class SlowService final : public SyncService
{
public:
    int call(const QString &, const QVariantList &) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ++m_next;
    }
    QString Nome_Usuario() const override { return u"bench"_s; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 1; }

private:
    std::atomic<int> m_next{1000};
};

void fill(TBancoDados &db, TCentral *central, bool stored)
{
    central->id = 1;
    central->mac = u"00-1A-2B-3C-4D-5E"_s;
    Tusercentrallocal *link = db.addUserCentralLink();
    link->id = 1;
    link->user_id = 1;
    link->central_id = 1;
    central->user_central_local_ref.Add(link);
    for (int i = 0; i < 200; ++i) {
        TDispositivos *d = db.addDevice(central);
        d->id = stored ? i + 1 : 0;
        d->nome = u"Device %1"_s.arg(i);
        d->mac = i + 1;
        d->tipo = 1;
        d->user_central_local_id = 1;
        d->modificado = !stored;
        for (int c = 1; c <= 2; ++c) {
            TCargas *l = db.addLoad(d);
            l->id = stored ? i * 2 + c : 0;
            l->canal = c;
            l->nome = u"Load %1"_s.arg(c);
            l->modificado = !stored;
        }
    }
}

// A journal in a folder of its own, gone with it.
struct JournalFile
{
    QTemporaryDir dir;
    ChangeJournal journal;

    JournalFile()
    {
        QString error;
        journal.open(dir.filePath(u"j.sqlite"_s), &error);
    }
};

// One edit as a page makes it, then the capture that writes it; with range(0) == 0 the
// commit is not synced, which leaves the journal's own work without the disk's wait
// (measured alone by BM_SyncedCommitOfTheDisk).
void BM_JournalEdit(benchmark::State &state)
{
    JournalFile file;
    ChangeJournal &journal = file.journal;
    TBancoDados db;
    TCentral *central = db.addCentral();
    fill(db, central, true);
    JournalRecorder recorder(journal, db, 1, {});
    const bool synced = state.range(0) != 0;
    int n = 0;
    for (auto _ : state) {
        TDispositivos *d = central->ldispositivos.Items(n % 200);
        d->nome = u"Renamed %1"_s.arg(n++);
        d->modificado = true;
        if (synced)
            recorder.capture();
        else
            journal.unsynced([&] { return recorder.capture(); });
    }
}
BENCHMARK(BM_JournalEdit)->ArgName("synced")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor under every edit: one synced commit of one row to a file in the same
// folder, which is what the disk makes an edit wait for.
void BM_SyncedCommitOfTheDisk(benchmark::State &state)
{
    JournalFile file;
    ChangeJournal &journal = file.journal;
    JournalChange change;
    change.kind = u"device"_s;
    change.recordId = 1;
    change.row = journal.write(change);
    bool sent = false;
    for (auto _ : state) {
        sent = !sent;
        journal.setState(change.row,
                         sent ? JournalChange::State::Sent : JournalChange::State::Pending);
    }
}
BENCHMARK(BM_SyncedCommitOfTheDisk)->Unit(benchmark::kMillisecond);

void BM_Sweep200Devices(benchmark::State &state)
{
    const bool journaled = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        JournalFile file;
        ChangeJournal &journal = file.journal;
        TBancoDados db;
        TCentral *central = db.addCentral();
        fill(db, central, false);
        std::unique_ptr<JournalRecorder> recorder;
        if (journaled) {
            recorder = std::make_unique<JournalRecorder>(journal, db, 1, nullptr);
            recorder->install();
            recorder->capture();
        }
        SlowService service;
        CentralSweep sweep(service, RecordAccess(), {}, CentralSweep::Texts::SyncAll);
        sweep.setConnections(8);
        state.ResumeTiming();
        sweep.run(central);
        if (recorder)
            recorder->capture();
    }
}
BENCHMARK(BM_Sweep200Devices)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
