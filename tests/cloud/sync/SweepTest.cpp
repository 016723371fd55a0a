#include "SyncFixture.h"

#include "app/Messages.h"
#include "cloud/SyncCounters.h"
#include "cloud/UploadSync.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class RecordingWindow : public SyncWindow
{
public:
    void setSyncProgressVisible(bool visible) override
    {
        progressVisible = visible;
        changes.append(visible);
    }
    bool progressVisible = false;
    QList<bool> changes;
};

class Sweep : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        MSG_SINCRONIZANDO = u"Sincronizando"_s;
        SISTEMA_MENSAGEM_ERRO_SYNC = u"Erro de sincronização"_s;
        MSG_SALVO_COM_SUCESSO = u"Salvo"_s;
        MSG_SINCRONIZACAO_EXECUTANDO = u"Sincronização em andamento"_s;
        MSG_MODIFICACOES_PENDENTES_SALVAMENTO = u"Salvar?"_s;
        MSG_ATENCAO = u"Atenção"_s;
    }
    void TearDown() override
    {
        sync.reset();
        ClearMessages();
        SyncFixture::TearDown();
    }

    TDispositivos *device(int id, int tipo = 2)
    {
        TDispositivos *d = db.addDevice(C);
        d->id = id;
        d->tipo = tipo;
        d->user_central_local_id = 1;
        d->nome = u"dev%1"_s.arg(id);
        d->modificado = true;
        return d;
    }
    TCargas *load(TDispositivos *d, int id, const QString &nome)
    {
        TCargas *l = db.addLoad(d);
        l->id = id;
        l->nome = nome;
        l->modificado = true;
        return l;
    }

    // Runs the event loop until the background sweep reports its end.
    bool runBackgroundSweep()
    {
        QEventLoop loop;
        bool result = false;
        QObject::connect(sync.get(), &UploadSync::backgroundSyncFinished, &loop,
                         [&](bool succeeded) {
                             result = succeeded;
                             loop.quit();
                         });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        EXPECT_TRUE(sync->btnDispositivosSyncClick());
        EXPECT_FALSE(sync->btnDispositivosSyncClick()); // one background sweep at a time
        loop.exec();
        // The thread ends right after it has reported.
        QDeadlineTimer deadline(5000);
        while (sync->backgroundSyncRunning() && !deadline.hasExpired())
            QThread::msleep(1);
        return result;
    }

    QList<int> ids(const QString &operation)
    {
        QList<int> out;
        for (const LoggedCall &c : calls(operation))
            out.append(c.value(u"id"_s).toInt());
        return out;
    }

    RecordingUserInteraction ui;
    RecordingWindow window;
    std::atomic<bool> bCanClose{true};
    std::atomic<bool> bSyncVoltar{false};
    QStringList traces;
    std::unique_ptr<UploadSync> sync = std::make_unique<UploadSync>(UploadSync::Context{
        ui, window, bCanClose, bSyncVoltar, [this] { return C; },
        [this]() -> std::unique_ptr<SyncService> {
            return std::make_unique<SoapSyncService>(HTTPRIO1.get(), service->Nome_Usuario(),
                                                     service->Senha_Usuario(),
                                                     service->Id_Usuario());
        },
        [this](const QString &line) { traces.append(line); }});
};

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

// After a failed background sweep the window may not close and the forward sweep is
// refused; a later successful one opens both again.
TEST_F(Sweep, BackgroundSweepKeepsClosingBlockedUntilOneSucceeds)
{
    TDispositivos *d = device(0);
    addFault(u"sync_device=http-500:1"_s);

    EXPECT_FALSE(runBackgroundSweep());
    EXPECT_FALSE(bCanClose);
    EXPECT_FALSE(window.progressVisible);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_FALSE(sync->NextPageButtonClick());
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
