#include "model/journal/JournalRecorder.h"

#include "model/journal/AccountJournal.h"

#include "model/EstruturaDeDados.h"
#include "model/SyncService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using State = JournalChange::State;

// Answers the uploads from a script: a number, or -1 for a call that raises.
class ScriptedService final : public SyncService
{
public:
    std::deque<int> answers;
    int call(const QString &, const QVariantList &) override
    {
        const int answer = answers.front();
        answers.pop_front();
        if (answer < 0)
            throw std::runtime_error("connection cut");
        return answer;
    }
    QString Nome_Usuario() const override { return u"demo"_s; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 1; }
};

struct Fixture
{
    QTemporaryDir dir;
    ChangeJournal journal;
    TBancoDados db;
    TCentral *central = db.addCentral();
    QStringList failures;
    JournalRecorder recorder{journal, db, 1, [this](const QString &why) { failures << why; }};

    Fixture()
    {
        central->id = 7;
        central->mac = u"00:1A:2B:3C:4D:5E"_s;
        QString error;
        EXPECT_TRUE(journal.open(dir.filePath(u"j.sqlite"_s), &error));
        recorder.install();
    }

    TDispositivos *newDevice(const QString &name)
    {
        TDispositivos *d = db.addDevice(central);
        d->nome = name;
        d->mac = 12;
        d->tipo = 3;
        d->modificado = true;
        return d;
    }
    TCargas *newLoad(TDispositivos *d, int canal)
    {
        TCargas *l = db.addLoad(d);
        l->canal = canal;
        l->nome = u"Luz %1"_s.arg(canal);
        l->modificado = true;
        return l;
    }
    JournalChange only(const QString &kind)
    {
        JournalChange found;
        int count = 0;
        for (const JournalChange &c : journal.pending()) {
            if (c.kind == kind) {
                found = c;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << kind.toStdString();
        return found;
    }
};

} // namespace

// A new device and its loads are written with the device's temporary id; a later change
// of a waiting row overwrites it; the device's answered insert gives the loads its id.
TEST(JournalRecorder, NewRowsNameTheirNewParentUntilItsInsertIsAnswered)
{
    Fixture f;
    TDispositivos *device = f.newDevice(u"Plug"_s);
    f.newLoad(device, 1);
    f.newLoad(device, 2);
    ASSERT_TRUE(f.recorder.capture());
    device->nome = u"Plug sala"_s;
    ASSERT_TRUE(f.recorder.capture());

    const JournalChange d = f.only(u"device"_s);
    EXPECT_EQ(d.opc, 1);
    EXPECT_EQ(d.parentId, 7);
    EXPECT_EQ(d.central, u"00:1A:2B:3C:4D:5E"_s);
    EXPECT_EQ(d.fields.value(u"nome"_s), u"Plug sala"_s);
    EXPECT_EQ(d.name, u"Plug sala"_s);
    ASSERT_NE(d.tempId, 0);
    QList<JournalChange> pending = f.journal.pending();
    ASSERT_EQ(pending.size(), 3);
    EXPECT_EQ(pending[1].parentTemp, d.tempId);
    EXPECT_EQ(pending[2].parentTemp, d.tempId);

    ScriptedService service;
    service.answers = {57};
    device->sync(&service);
    pending = f.journal.pending();
    ASSERT_EQ(pending.size(), 2);
    for (const JournalChange &load : pending) {
        EXPECT_EQ(load.parentId, 57);
        EXPECT_EQ(load.parentTemp, 0);
    }
}

// Each upload answer moves its row: sent before the call, confirmed (and gone once no
// upload is under way) when answered, pending again when refused, and left sent when the
// answer never came.
TEST(JournalRecorder, RowsFollowTheUploadAnswers)
{
    struct Case
    {
        const char *name;
        int storedId; // 0: a new device
        int answer;   // -1: the call raises
        int rowsAfter;
        State state;
        int opc;
    };
    const Case cases[] = {
        {"insert answered", 0, 57, 0, State::Confirmed, 0},
        {"update answered", 9, 9, 0, State::Confirmed, 0},
        {"deletion answered", -9, 9, 0, State::Confirmed, 0},
        {"insert refused", 0, 0, 1, State::Pending, 1},
        {"deletion refused", -9, 0, 1, State::Pending, 3},
        {"insert without answer", 0, -1, 1, State::Sent, 1},
        {"update without answer", 9, -1, 1, State::Sent, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TDispositivos *device = f.newDevice(u"Plug"_s);
        device->id = c.storedId;
        ASSERT_TRUE(f.recorder.capture());
        ScriptedService service;
        service.answers = {c.answer};
        try {
            device->sync(&service);
        } catch (const std::runtime_error &) {
        }
        ASSERT_TRUE(f.recorder.capture());
        const QList<JournalChange> pending = f.journal.pending();
        ASSERT_EQ(pending.size(), c.rowsAfter);
        if (c.rowsAfter == 1) {
            EXPECT_EQ(pending[0].state, c.state);
            EXPECT_EQ(pending[0].opc, c.opc);
            EXPECT_EQ(pending[0].recordId, std::abs(c.storedId));
        }
    }
}

// A change made while its upload is under way gets a row of its own, which stays after
// the answer; a new row that a page takes out of its table again leaves the journal.
TEST(JournalRecorder, ChangesDuringAnUploadAndWithdrawnRows)
{
    Fixture f;
    TDispositivos *device = f.newDevice(u"Plug"_s);
    device->id = 9;
    TCargas *load = f.newLoad(device, 1);
    ASSERT_TRUE(f.recorder.capture());

    const SyncRequest request = beginSync(*device);
    device->nome = u"Plug sala"_s;
    ASSERT_TRUE(f.recorder.capture());
    EXPECT_EQ(f.journal.pending().size(), 3);
    finishSync(*device, request, 9);
    EXPECT_TRUE(device->modificado);

    device->lcargas.Remove(load);
    ASSERT_TRUE(f.recorder.capture());
    const JournalChange d = f.only(u"device"_s);
    EXPECT_EQ(d.state, State::Pending);
    EXPECT_EQ(d.fields.value(u"nome"_s), u"Plug sala"_s);
    EXPECT_EQ(f.journal.pending().size(), 1);
}

// Every class the sweeps upload is journaled, parents before children, with its parent.
TEST(JournalRecorder, JournalsEveryClassTheSweepsUpload)
{
    Fixture f;
    TCameraJSONRecognized *camera = f.db.addCamera(f.central);
    camera->NetWorkNetCommon.mac = u"aa:bb"_s;
    TDispositivos *device = f.newDevice(u"Plug"_s);
    TCargas *load = f.newLoad(device, 1);
    Tiavs *blaster = f.db.addIrBlaster(f.central);
    Tiavscanais *channel = f.db.addIrChannel(blaster);
    Tiavsirs *code = f.db.addIrCode(channel);
    code->key = 5;
    Tkeypad *keypad = f.db.addKeypad(f.central);
    Tsenhakey *password = f.db.addKeypadPassword(keypad);
    Tkeypadkey *key = f.db.addKeypadKey(keypad);
    for (TIdObject *r : std::initializer_list<TIdObject *>{camera, device, load, blaster, channel,
                                                           code, keypad, password, key})
        r->modificado = true;
    ASSERT_TRUE(f.recorder.capture());

    QStringList kinds;
    QMap<qint64, QString> kindOfTemp;
    for (const JournalChange &c : f.journal.pending()) {
        kinds << c.kind;
        kindOfTemp[c.tempId] = c.kind;
        if (c.parentKind != u"central"_s) {
            EXPECT_EQ(kindOfTemp.value(c.parentTemp), c.parentKind) << c.kind.toStdString();
        }
    }
    EXPECT_EQ(kinds, (QStringList{u"camera"_s, u"device"_s, u"load"_s, u"iav"_s, u"iav_channel"_s,
                                  u"iav_ir"_s, u"keypad"_s, u"password"_s, u"keypad_key"_s}));
    EXPECT_EQ(f.only(u"camera"_s).fields.value(u"mac"_s), u"aa:bb"_s);
    EXPECT_EQ(f.only(u"iav_ir"_s).fields.value(u"key"_s), 5);
}

// Opening a central downloads its records again, freeing the ones the pages changed:
// the journal puts its waiting changes back onto the new records, writes them as they
// now stand, and keeps nothing twice. Without it the next capture would drop them.
TEST(JournalRecorder, ADownloadGetsTheWaitingChangesBackOntoTheNewRecords)
{
    Fixture f;
    const auto stored = [&f] {
        TDispositivos *d = f.db.addDevice(f.central);
        d->id = 5;
        d->nome = u"Sala"_s;
        d->mac = 12;
        d->tipo = 3;
        TCargas *l = f.db.addLoad(d);
        l->id = 50;
        l->canal = 1;
        return d;
    };
    TDispositivos *device = stored();
    device->nome = u"Sala nova"_s;
    device->modificado = true;
    f.newLoad(device, 2);
    ASSERT_TRUE(f.recorder.capture());
    ASSERT_EQ(f.journal.pending().size(), 2);

    // What a download does: the central's tables are emptied and read again.
    f.central->ldispositivos.Clear();
    TDispositivos *fresh = stored();
    tellDownloaded(*f.central);
    ASSERT_TRUE(f.recorder.capture());

    EXPECT_EQ(fresh->nome, u"Sala nova"_s);
    EXPECT_TRUE(fresh->modificado);
    ASSERT_EQ(fresh->lcargas.Count(), 2);
    EXPECT_EQ(fresh->lcargas.Items(1)->canal, 2);
    EXPECT_EQ(fresh->lcargas.Items(1)->id, 0);
    EXPECT_EQ(f.only(u"device"_s).fields.value(u"nome"_s), u"Sala nova"_s);
    EXPECT_EQ(f.only(u"load"_s).parentId, 5);
    EXPECT_EQ(f.journal.pending().size(), 2);
    const QList<ReplayOutcome> outcomes = f.recorder.takeReapplied();
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[0].result, ReplayOutcome::Result::Applied);
    EXPECT_EQ(outcomes[1].result, ReplayOutcome::Result::Created);
    EXPECT_TRUE(f.failures.isEmpty());
}

TEST(JournalRecorder, AJournalThatCannotBeWrittenIsReportedOnce)
{
    QTemporaryDir dir;
    ChangeJournal journal;
    QString error;
    ASSERT_FALSE(journal.open(dir.path(), &error));
    TBancoDados db;
    TCentral *central = db.addCentral();
    TDispositivos *device = db.addDevice(central);
    device->modificado = true;
    int told = 0;
    JournalRecorder recorder(journal, db, 1, [&](const QString &) { ++told; });
    recorder.install();
    EXPECT_FALSE(recorder.capture());
    EXPECT_FALSE(recorder.capture());
    ScriptedService service;
    service.answers = {57};
    EXPECT_EQ(device->sync(&service), 57); // the upload goes on as without a journal
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(recorder.working());
}

// The account's journal keeps its file only while changes wait in it.
TEST(AccountJournal, KeepsAFileOnlyWhileChangesWait)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"journal"_s);
    const QString file = QDir(folder).filePath(ChangeJournal::fileName(u"demo"_s, u"s"_s));
    TBancoDados db;
    TCentral *central = db.addCentral();
    TDispositivos *device = db.addDevice(central);
    QStringList failures;
    {
        AccountJournal journal(folder, [&](const QString &why) { failures << why; });
        journal.open(db, u"demo"_s, 1, u"s"_s);
        EXPECT_TRUE(journal.capture());
        journal.close();
        EXPECT_FALSE(QFile::exists(file));

        journal.open(db, u"demo"_s, 1, u"s"_s);
        device->modificado = true;
        EXPECT_TRUE(journal.capture());
    }
    EXPECT_TRUE(QFile::exists(file));
    ChangeJournal reopened;
    QString error;
    ASSERT_TRUE(reopened.open(file, &error));
    EXPECT_EQ(reopened.pending().size(), 1);
    EXPECT_TRUE(failures.isEmpty());
}

// A journal written while journals were named without their service is the account's
// own at its next login: its changes are not left behind under the old name.
TEST(AccountJournal, TakesOverAJournalNamedWithoutItsService)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"journal"_s);
    TBancoDados db;
    TDispositivos *device = db.addDevice(db.addCentral());
    {
        AccountJournal old(folder, {});
        old.open(db, u"demo"_s, 1, {});
        device->modificado = true;
        EXPECT_TRUE(old.capture());
    }
    device->modificado = false;
    AccountJournal journal(folder, {});
    journal.open(db, u"demo"_s, 1, u"http://service/"_s);
    ASSERT_NE(journal.journal(), nullptr);
    EXPECT_EQ(journal.journal()->pending().size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(ChangeJournal::fileName(u"demo"_s, {}))));
}
