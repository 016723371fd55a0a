#include "SweepFixture.h"

#include "app/Messages.h"
#include "cloud/SyncCounters.h"
#include "cloud/UploadSync.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cctype>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

class Sweep : public SweepFixture
{};

// The walk order: cameras, devices from the lowest id up (deletions, then new, then
// changed) each followed by its loads from the highest id down, then IR blasters with
// channels and codes, then keypads with passwords and keys; new parents pass their new
// ids to their children; an IR blaster device's loads are left alone.
TEST_F(Sweep, OrderAndNewIdsFlowIntoChildren)
{
    TDispositivos *changed = device(4);
    load(changed, 5, u"l5"_s);
    load(changed, 7, u"l7"_s);
    TDispositivos *blasterDevice = device(2, 4);
    blasterDevice->modificado = false;
    TCargas *blasterLoad = load(blasterDevice, 0, u"ir"_s);
    TDispositivos *fresh = device(0);
    TCargas *freshLoad = load(fresh, 0, u"nova"_s);
    TDispositivos *deleted = device(-9);

    TCameraJSONRecognized *camera = db.addCamera(C);
    camera->UserCentralLocal = 1;
    camera->NomeApresentacao = u"cam"_s;
    camera->modificado = true;
    Tiavs *blaster = db.addIrBlaster(C);
    blaster->user_central_local_id = 1;
    blaster->nome = u"iav"_s;
    blaster->modificado = true;
    Tiavscanais *channel = db.addIrChannel(blaster);
    channel->nome = u"tv"_s;
    channel->modificado = true;
    Tiavsirs *code = db.addIrCode(channel);
    code->nome = u"power"_s;
    code->modificado = true;
    Tkeypad *keypad = db.addKeypad(C);
    keypad->user_central_local_id = 1;
    keypad->nome = u"kp"_s;
    keypad->modificado = true;
    Tsenhakey *password = db.addKeypadPassword(keypad);
    password->modificado = true;
    Tkeypadkey *key = db.addKeypadKey(keypad);
    key->key = 3;
    key->modificado = true;

    bSyncVoltar = true;
    ASSERT_TRUE(sync->SyncAll());

    QStringList operations;
    for (const LoggedCall &c : calls())
        operations.append(c.operation);
    EXPECT_EQ(operations,
              (QStringList{u"sync_security_new"_s, u"sync_device"_s, u"sync_device"_s,
                           u"sync_charge"_s, u"sync_device"_s, u"sync_charge"_s, u"sync_charge"_s,
                           u"sync_iav"_s, u"sync_iav_channel"_s, u"sync_iav_ir"_s, u"sync_keypad"_s,
                           u"sync_iat_senhas"_s, u"sync_keypad_key"_s}));
    EXPECT_EQ(ids(u"sync_device"_s), (QList<int>{9, 0, 4}));
    EXPECT_EQ(ids(u"sync_charge"_s), (QList<int>{0, 7, 5}));

    EXPECT_GT(fresh->id, 0);
    EXPECT_EQ(calls(u"sync_charge"_s)[0].value(u"dispositivos_id"_s), QString::number(fresh->id));
    EXPECT_GT(freshLoad->id, 0);
    EXPECT_EQ(C->ldispositivos.IndexOf(deleted), -1);
    EXPECT_EQ(blasterLoad->dispositivos_id, 0);
    EXPECT_TRUE(blasterLoad->modificado);
    EXPECT_EQ(calls(u"sync_iav_channel"_s)[0].value(u"iav_id"_s), QString::number(blaster->id));
    EXPECT_EQ(calls(u"sync_iav_ir"_s)[0].value(u"iavs_canais_id"_s), QString::number(channel->id));
    EXPECT_EQ(calls(u"sync_iat_senhas"_s)[0].value(u"dispositivos_id"_s),
              QString::number(keypad->id));
    EXPECT_EQ(calls(u"sync_keypad_key"_s)[0].value(u"keypad_id"_s), QString::number(keypad->id));
    EXPECT_EQ(GetQuantModified(C), 1); // the IR blaster device's load

    // The sort stays: the table now lists the devices by descending id.
    EXPECT_EQ(C->ldispositivos[0], changed);
    EXPECT_TRUE(traces.contains(u"sync iavir: power"_s));
    EXPECT_TRUE(traces.contains(u"sync keypad_key3"_s));
    EXPECT_TRUE(traces.contains(u"sync load: nova"_s));
    EXPECT_FALSE(traces.contains(u"sync load: ir"_s));

    EXPECT_EQ(ui.waitTexts, QStringList{u"Sincronizando"_s});
    EXPECT_EQ(ui.waitTimes, QList<int>{1000000});
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_TRUE(ui.pages.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Sweep, FailureOnTheSecondDeviceStopsTheSweepThere)
{
    TDispositivos *third = device(6);
    TDispositivos *second = device(5);
    TDispositivos *first = device(4);
    TCargas *firstLoad = load(first, 0, u"l4"_s);
    TCargas *thirdLoad = load(third, 0, u"l6"_s);
    addFault(u"sync_device=soap-fault:2"_s);

    EXPECT_FALSE(sync->SyncAll());

    EXPECT_EQ(ids(u"sync_device"_s), (QList<int>{4, 5}));
    EXPECT_FALSE(first->modificado);
    EXPECT_FALSE(firstLoad->modificado);
    EXPECT_TRUE(second->modificado);
    EXPECT_TRUE(third->modificado);
    EXPECT_TRUE(thirdLoad->modificado);
    EXPECT_EQ(calls(u"sync_charge"_s).size(), 1);

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_TRUE(ui.pages.isEmpty());
}

// Loads are walked from the start of their sorted table, where the deletions come last;
// taking the first deleted load out of the table must not make the walk skip the next.
TEST_F(Sweep, SeveralDeletedLoadsOfOneDeviceAreAllDeleted)
{
    TDispositivos *d = device(4);
    d->modificado = false;
    TCargas *a = load(d, -5, u"a"_s);
    TCargas *b = load(d, -7, u"b"_s);
    load(d, 0, u"c"_s);

    bSyncVoltar = true;
    EXPECT_TRUE(sync->SyncAll());
    EXPECT_EQ(ids(u"sync_charge"_s), (QList<int>{0, 5, 7}));
    EXPECT_EQ(d->lcargas.IndexOf(a), -1);
    EXPECT_EQ(d->lcargas.IndexOf(b), -1);
    EXPECT_EQ(d->lcargas.Count(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A failing key upload shows the service's message under the sync error.
TEST_F(Sweep, KeyUploadFailureShowsTheMessageToo)
{
    Tkeypad *keypad = db.addKeypad(C);
    keypad->id = 1;
    db.addKeypadKey(keypad)->modificado = true;
    addFault(u"sync_keypad_key=soap-fault"_s);

    EXPECT_FALSE(sync->SyncAll());
    ASSERT_EQ(ui.messages.size(), 1);
    const QString prefix = SISTEMA_MENSAGEM_ERRO_SYNC + u"\r\r"_s;
    EXPECT_TRUE(ui.messages[0].text.startsWith(prefix)) << ui.messages[0].text.toStdString();
    EXPECT_GT(ui.messages[0].text.size(), prefix.size());
}

TEST_F(Sweep, ForwardSweepMovesOnAndIsRefusedWhileClosingIsBlocked)
{
    device(0);
    EXPECT_TRUE(sync->NextPageButtonClick());
    EXPECT_TRUE(calls().isEmpty()); // the sweep runs once the event loop is free
    QCoreApplication::processEvents();
    EXPECT_EQ(calls(u"sync_device"_s).size(), 1);
    EXPECT_EQ(ui.pages, QList<int>{8});
    EXPECT_TRUE(ui.waitVisible); // the next page closes it

    bCanClose = false;
    EXPECT_FALSE(sync->NextPageButtonClick());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, MSG_SINCRONIZACAO_EXECUTANDO);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}

TEST_F(Sweep, GoingBackAsksAboutPendingChanges)
{
    EXPECT_EQ(sync->goCentrais(), UploadSync::LeaveCentral::Leave);
    EXPECT_TRUE(ui.messages.isEmpty());

    TDispositivos *d = device(0);
    load(d, 0, u"a"_s);
    load(d, 0, u"b"_s);
    ui.setNextAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(sync->goCentrais(), UploadSync::LeaveCentral::Stay);
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls().isEmpty());

    EXPECT_EQ(sync->goCentrais(), UploadSync::LeaveCentral::LeaveAfterUpload);
    EXPECT_EQ(ui.messages.last().buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(ui.messages.last().caption, MSG_ATENCAO);
    EXPECT_EQ(ui.waitTimes, QList<int>{9000});
    EXPECT_TRUE(bSyncVoltar);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls(u"sync_charge"_s).size(), 2);
    EXPECT_TRUE(ui.pages.isEmpty());
    EXPECT_FALSE(ui.waitVisible);
}

// A failed background sweep leaves nothing running: the window may close (its changes stay
// pending) and AVANÇAR's forward sweep tries the upload again, saying what failed.
TEST_F(Sweep, AFailedBackgroundSweepLeavesClosingAndTheForwardSweepOpen)
{
    TDispositivos *d = device(0);
    addFault(u"sync_device=http-500:1"_s);
    addFault(u"sync_device=http-500:2"_s);

    EXPECT_FALSE(runBackgroundSweep());
    EXPECT_TRUE(bCanClose);
    EXPECT_FALSE(window.progressVisible);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_TRUE(d->modificado);

    EXPECT_TRUE(sync->NextPageButtonClick());
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_EQ(d->id, 0);

    EXPECT_TRUE(runBackgroundSweep());
    EXPECT_TRUE(bCanClose);
    EXPECT_EQ(window.changes, (QList<bool>{true, false, true, false}));
    EXPECT_GT(d->id, 0);
    EXPECT_FALSE(d->modificado);
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[2].text, MSG_SALVO_COM_SUCESSO);
    EXPECT_EQ(ui.messages[2].icon, MessageIcon::Information);
    EXPECT_TRUE(traces.contains(u"sync device: dev0"_s));
}

// The main thread keeps changing the central's records while the background sweep
// runs; a row the page takes out of its table meanwhile is not uploaded. Run under
// ThreadSanitizer this also shows that the two threads never touch records at once.
TEST_F(Sweep, MainThreadKeepsWorkingOnTheRecordsDuringABackgroundSweep)
{
    TDispositivos *slow = device(4);
    TDispositivos *dropped = device(6);
    for (int i = 0; i < 3; ++i)
        load(slow, 0, u"l%1"_s.arg(i));
    addFault(u"sync_device=delay-300:1"_s);

    QTimer busy;
    int edits = 0;
    QObject::connect(&busy, &QTimer::timeout, [&] {
        ++edits;
        slow->nome = u"dev4 (%1)"_s.arg(edits);
        for (TCargas *l : slow->lcargas)
            l->status = edits;
        GetQuantModified(C);
    });
    busy.start(1);
    QTimer::singleShot(100, [&] { C->ldispositivos.Remove(dropped); });

    EXPECT_TRUE(runBackgroundSweep());
    busy.stop();
    EXPECT_GT(edits, 0);
    EXPECT_EQ(ids(u"sync_device"_s), QList<int>{4});
    EXPECT_TRUE(dropped->modificado);
    EXPECT_EQ(calls(u"sync_charge"_s).size(), 3);
}

// A parent whose upload fails keeps its children back for that sweep: they are not
// sent and their parent id stays as it was, so nothing is filed under a parent id of 0.
// After a refusal (answer 0) the sweep goes on with the other rows; either way it ends
// with the sync error. The next sweep uploads the children under the parent's new id.
struct RefusedParentCase
{
    const char *rule;
    const char *parent;
    QStringList children; // the operations that must not be called
};

void PrintTo(const RefusedParentCase &c, std::ostream *os)
{
    *os << c.rule;
}

class RefusedParent : public SweepFixture, public ::testing::WithParamInterface<RefusedParentCase>
{};

TEST_P(RefusedParent, ChildrenWaitWithTheirParentIdUntouched)
{
    const RefusedParentCase &c = GetParam();
    constexpr int Stale = 77;
    TDispositivos *D = device(0);
    TCargas *L = load(D, 0, u"l"_s);
    Tiavs *B = db.addIrBlaster(C);
    B->user_central_local_id = 1;
    Tiavscanais *H = db.addIrChannel(B);
    Tiavsirs *R = db.addIrCode(H);
    Tkeypad *K = db.addKeypad(C);
    K->user_central_local_id = 1;
    Tkeypadkey *KK = db.addKeypadKey(K);
    Tsenhakey *PW = db.addKeypadPassword(K);
    L->dispositivos_id = H->iavs_id = R->iavs_canais_id = KK->keypad_id = PW->keypad_id = Stale;
    struct Row
    {
        const char *name;
        TIdObject *record;
        const int *parentId; // null for a row of the central
    };
    const Row rows[] = {
        {"device", D, nullptr},      {"load", L, &L->dispositivos_id}, {"iav", B, nullptr},
        {"channel", H, &H->iavs_id}, {"code", R, &R->iavs_canais_id},  {"keypad", K, nullptr},
        {"key", KK, &KK->keypad_id}, {"password", PW, &PW->keypad_id}};
    for (const Row &r : rows)
        r.record->modificado = true;
    addFault(QString::fromLatin1(c.rule));

    EXPECT_FALSE(sync->SyncAll()); // the forward sweep does not move on
    EXPECT_TRUE(ui.pages.isEmpty());
    EXPECT_FALSE(ui.waitVisible);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    for (const QString &operation : c.children)
        EXPECT_TRUE(calls(operation).isEmpty()) << operation.toStdString();
    const bool refused = QString::fromLatin1(c.rule).endsWith(u"=zero"_s);
    bool inFailedTree = false;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        if (!r.parentId)
            inFailedTree = false;
        if (QLatin1String(r.name) == QLatin1String(c.parent)) {
            inFailedTree = true;
            EXPECT_EQ(r.record->id, 0);
        } else if (inFailedTree && r.parentId) {
            EXPECT_EQ(*r.parentId, Stale);
        }
        if (inFailedTree) {
            EXPECT_TRUE(r.record->modificado);
        } else if (refused) {
            EXPECT_FALSE(r.record->modificado); // the sweep went on with the others
        }
    }

    clearFaults();
    EXPECT_TRUE(sync->SyncAll());
    EXPECT_EQ(L->dispositivos_id, D->id);
    EXPECT_EQ(H->iavs_id, B->id);
    EXPECT_EQ(R->iavs_canais_id, H->id);
    EXPECT_EQ(KK->keypad_id, K->id);
    EXPECT_EQ(PW->keypad_id, K->id);
    for (const Row &r : rows) {
        EXPECT_GT(r.record->id, 0) << r.name;
        EXPECT_FALSE(r.record->modificado) << r.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ParentInserts, RefusedParent,
    ::testing::Values(
        RefusedParentCase{"sync_device=zero", "device", {u"sync_charge"_s}},
        RefusedParentCase{"sync_iav=zero", "iav", {u"sync_iav_channel"_s, u"sync_iav_ir"_s}},
        RefusedParentCase{"sync_iav_channel=zero", "channel", {u"sync_iav_ir"_s}},
        RefusedParentCase{
            "sync_keypad=zero", "keypad", {u"sync_iat_senhas"_s, u"sync_keypad_key"_s}},
        RefusedParentCase{"sync_device=soap-fault", "device", {u"sync_charge"_s}},
        RefusedParentCase{"sync_iav_channel=soap-fault", "channel", {u"sync_iav_ir"_s}}),
    [](const ::testing::TestParamInfo<RefusedParentCase> &info) {
        std::string name = info.param.rule;
        for (char &ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

// A central whose link was refused when it was created gets it from a later sweep: the
// link is uploaded first, and the rows filed under no link are filed under it before
// they are uploaded. While the link is refused, those rows wait with their children.
TEST_F(Sweep, CentralWithoutLinkGetsItOnTheNextSweep)
{
    addFault(u"sync_user_central_local=zero:1"_s);
    addFault(u"sync_user_central_local=zero:2"_s);
    TCentral *central = db.addCentral();
    central->mac = u"00-1A-2B-3C-4D-77"_s;
    central->nome = u"Nova"_s;
    central->modificado = true;
    ASSERT_GT(central->sync(service.get()), 0);
    ASSERT_EQ(central->ucl_id_temp, 0);
    C = central;

    TDispositivos *d = device(0);
    d->user_central_local_id = 0;
    TCargas *l = load(d, 0, u"l"_s);
    Tiavs *blaster = db.addIrBlaster(C);
    Tkeypad *keypad = db.addKeypad(C);
    TCameraJSONRecognized *camera = db.addCamera(C); // an unset link key: -1
    for (TIdObject *r : std::initializer_list<TIdObject *>{blaster, keypad, camera})
        r->modificado = true;

    bSyncVoltar = true;
    EXPECT_FALSE(sync->SyncAll()); // the link is refused once more
    EXPECT_EQ(calls(u"sync_user_central_local"_s).size(), 2);
    for (const QString &operation : {u"sync_device"_s, u"sync_charge"_s, u"sync_iav"_s,
                                     u"sync_keypad"_s, u"sync_security_new"_s})
        EXPECT_TRUE(calls(operation).isEmpty()) << operation.toStdString();
    EXPECT_EQ(d->user_central_local_id, 0);
    EXPECT_TRUE(l->modificado);
    EXPECT_EQ(ui.messages.last().text, SISTEMA_MENSAGEM_ERRO_SYNC);

    EXPECT_TRUE(sync->SyncAll());
    const LoggedCall linkCall = calls(u"sync_user_central_local"_s).last();
    EXPECT_EQ(linkCall.value(u"user_id"_s), u"5"_s);
    EXPECT_EQ(linkCall.value(u"central_id"_s), QString::number(central->id));
    EXPECT_EQ(linkCall.value(u"opc"_s), u"1"_s);
    ASSERT_EQ(central->user_central_local_ref.Count(), 1);
    const int link = central->user_central_local_ref[0]->id;
    EXPECT_GT(link, 0);
    EXPECT_EQ(central->ucl_id_temp, link);
    EXPECT_GE(db.lusercentrallocals.IndexOf(central->user_central_local_ref[0]), 0);
    const QString linkText = QString::number(link);
    EXPECT_EQ(calls(u"sync_device"_s).last().value(u"user_central_local_id"_s), linkText);
    EXPECT_EQ(calls(u"sync_iav"_s).last().value(u"user_central_local_id"_s), linkText);
    EXPECT_EQ(calls(u"sync_keypad"_s).last().value(u"user_central_local_id"_s), linkText);
    EXPECT_EQ(calls(u"sync_security_new"_s).last().value(u"user_central_local_id"_s), linkText);
    EXPECT_EQ(camera->UserCentralLocal, link);
    EXPECT_EQ(calls(u"sync_charge"_s).last().value(u"dispositivos_id"_s), QString::number(d->id));
    for (TIdObject *r : std::initializer_list<TIdObject *>{d, l, blaster, keypad, camera})
        EXPECT_FALSE(r->modificado);

    // A central that has its link gets no other.
    EXPECT_TRUE(sync->SyncAll());
    EXPECT_EQ(calls(u"sync_user_central_local"_s).size(), 3);
}

TEST(SyncProgress, LabelTextCyclesThroughThreeSteps)
{
    MSG_SINCRONIZANDO = u"Sincronizando"_s;
    RecordingUserInteraction ui;
    RecordingWindow window;
    std::atomic<bool> canClose{true}, back{false};
    UploadSync sync({ui,
                     window,
                     canClose,
                     back,
                     [] { return nullptr; },
                     [] { return std::unique_ptr<SyncService>(); },
                     {}});
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << sync.tmrSincronizandoTimer();
    EXPECT_EQ(texts, (QStringList{u"Sincronizando"_s, u"Sincronizando."_s, u"Sincronizando.."_s,
                                  u"Sincronizando"_s}));
    ClearMessages();
}

// Which modified records each counter includes.
TEST(SyncCounters, CountWhatTheirSweepsWouldUpload)
{
    TBancoDados db;
    TCentral *C = db.addCentral();
    C->modificado = true;
    TDispositivos *d = db.addDevice(C);
    d->modificado = true;
    db.addLoad(d)->modificado = true;
    db.addMonitoringChannel(d)->modificado = true;
    Tiavs *b = db.addIrBlaster(C);
    b->modificado = true;
    Tiavscanais *h = db.addIrChannel(b);
    h->modificado = true;
    db.addIrCode(h)->modificado = true;
    Tkeypad *k = db.addKeypad(C);
    k->modificado = true;
    db.addKeypadKey(k)->modificado = true;
    db.addKeypadPassword(k)->modificado = true;
    db.addScene(C)->modificado = true;
    db.addCamera(C)->modificado = true;
    db.addRoom(C)->modificado = true;
    TCentral *other = db.addCentral();
    db.addDevice(other)->modificado = true;
    TDispositivos *stored = db.addDevice(other);
    stored->id = 8;
    stored->modificado = true;

    // Central, device, load, blaster, channel, code, keypad, key.
    EXPECT_EQ(GetQuantModified(C), 8);
    // Over both centrals: camera, 3 devices, blaster, channel, code, keypad.
    EXPECT_EQ(CountNeedSync(&db), 8);
    EXPECT_EQ(other->ldispositivos[0], stored);
    EXPECT_EQ(GetQuantModified(nullptr), 0);
}

} // namespace
