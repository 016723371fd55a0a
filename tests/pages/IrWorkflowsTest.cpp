/*
 * Checks the IR page workflows against a showroom with one IR blaster, using recorded views,
 * messages, link commands and pacer pauses. IrLimits counts slots and room across all remote
 * controls of a blaster. A code pending deletion (negative id, modificado set) keeps its key but
 * does not count as live. The codes and remote-controls workflows add, bulk-import and delete
 * records: uploaded ones are marked for deletion and new ones are dropped. IrCodeDialogWorkflow
 * works through an IrCodeExchange to learn, store and test a code, and asks before closing when no
 * store was confirmed.
 */
#include "PagesFixture.h"

#include "app/Messages.h"
#include "lan/CentralCommands.h"
#include "lan/ir/IrCodeText.h"
#include "model/IrCodeDatabaseRecords.h"
#include "pages/ir/IrBlastersWorkflow.h"
#include "pages/ir/IrCodeDialogWorkflow.h"
#include "pages/ir/IrCodeExchange.h"
#include "pages/ir/IrCodesWorkflow.h"
#include "pages/ir/IrLimits.h"
#include "pages/ir/IrPageViews.h"
#include "pages/ir/RemoteControlsWorkflow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One object stands in for all three page views; it counts opens and blaster rebuilds and keeps
// each rebuild's scroll-to-end flag.
class RecordingIrViews final : public IrBlastersView, public RemoteControlsView, public IrCodesView
{
public:
    void makeScrollBoxIAVs() override { ++blasterRebuilds; }
    void openRemoteControls() override { ++remoteControlsOpened; }
    void makeScrollBoxIAVsCanais(bool scrollToEnd) override { remoteRebuilds.append(scrollToEnd); }
    void openIrCodes() override { ++irCodesOpened; }
    void makeScrollBoxIAVsCanaisIRs(bool scrollToEnd) override { codeRebuilds.append(scrollToEnd); }
    QList<bool> remoteRebuilds;
    QList<bool> codeRebuilds;
    int irCodesOpened = 0;
    int blasterRebuilds = 0;
    int remoteControlsOpened = 0;
};

// An IR blaster "Sala" (device address 9) of the showroom central with its remote
// controls; codes are added as each test needs them.
class IrWorkflowsTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // These are the texts the expected names are built from; for example, a new code of remote
        // TV is named "Novo botão do TV".
        MSG_IAV_CHEIO = u"IR Blaster cheio"_s;
        STR_CANAL_NOVO = u"Controle"_s;
        LB_DE = u"de"_s;
        STR_IR_NOVO = u"Novo botão do "_s;
        showroom()->IP = u"10.0.0.9"_s;
        showroom()->indice = 1;
        device = db.addDevice(showroom());
        // The delete-all command carries the device's address 9 and type 4; the blaster shares the
        // address 9.
        device->tipo = 4;
        device->mac = 9;
        blaster = db.addIrBlaster(showroom());
        blaster->id = 40;
        blaster->mac = 9;
        blaster->nome = u"Sala"_s;
        session.current_central = showroom();
        session.current_dispositivo = device;
        session.current_iav = blaster;
        // TV, with id 1, is the current remote, so new codes take 1 as iavs_canais_id.
        tv = remote(1, u"TV"_s);
        session.current_canal = tv;
    }

    Tiavscanais *remote(int id, const QString &nome)
    {
        Tiavscanais *r = db.addIrChannel(blaster);
        r->id = id;
        r->nome = nome;
        return r;
    }

    // A code as the account or an earlier addition leaves it.
    Tiavsirs *code(Tiavscanais *r, int key, int id = 0, bool pendingDeletion = false)
    {
        Tiavsirs *c = db.addIrCode(r);
        c->key = key;
        // A pending deletion has its id negated and modificado set, which is the state deleting an
        // uploaded record leaves.
        c->id = pendingDeletion ? -id : id;
        c->modificado = pendingDeletion;
        return c;
    }

    void fillKeys(Tiavscanais *r, int from, int to)
    {
        for (int key = from; key <= to; ++key)
            code(r, key, 100 + key);
    }

    IrCodesWorkflow codes() { return IrCodesWorkflow(services(), views); }
    RemoteControlsWorkflow remotes() { return RemoteControlsWorkflow(services(), views); }

    TDispositivos *device = nullptr;
    Tiavs *blaster = nullptr;
    Tiavscanais *tv = nullptr;
    RecordingIrViews views;
};

TEST_F(IrWorkflowsTest, FreeSlotAndRoomOfTheBlaster)
{
    struct Case
    {
        const char *what;
        QList<int> live;
        QList<int> pending;
        int slot;
        bool room;
    };
    QList<int> all;
    for (int key = 1; key <= 72; ++key)
        all.append(key);
    const Case cases[] = {
        {"empty", {}, {}, 1, true},
        {"gap", {1, 2, 4}, {}, 3, true},
        {"a pending deletion keeps its slot", {1, 2}, {3}, 4, true},
        {"71 live codes leave room", all.mid(0, 71), {}, 72, true},
        {"72 live codes are full", all, {}, 0, false},
        {"slots held by pending deletions: room but no slot", all.mid(0, 70), {71, 72}, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty TV remote and a new second remote, which is removed again
        // at the end.
        tv->liavsirs.Clear();
        // Spread over two remote controls: the limits are the blaster's.
        Tiavscanais *other = remote(2, u"Som"_s);
        // Odd keys go to TV and even keys to the other remote.
        for (int key : c.live)
            code(key % 2 ? tv : other, key, 100 + key);
        for (int key : c.pending)
            code(tv, key, 100 + key, true);
        // The slot is the lowest key from 1 to 72 held by no code, live or pending, and 0 if there
        // is none. Room means fewer than 72 live codes, so 70 live codes plus pending keys 71 and
        // 72 give room but no slot.
        EXPECT_EQ(IrLimits::GetIRID(blaster), c.slot);
        EXPECT_EQ(IrLimits::IrsDisponiveis(blaster), c.room);
        blaster->liavscanais.Remove(other);
    }
    // A missing blaster counts as having room.
    EXPECT_TRUE(IrLimits::IrsDisponiveis(nullptr));
}

TEST_F(IrWorkflowsTest, KeyOfACodeById)
{
    code(tv, 5, 77);
    code(remote(2, u"Som"_s), 9, 78);
    EXPECT_EQ(IrLimits::GetIRKey(78, blaster), 9);
    EXPECT_EQ(IrLimits::GetIRKey(77, blaster), 5);
    // The id is looked up in every remote of the blaster; an unknown id gives key 0.
    EXPECT_EQ(IrLimits::GetIRKey(79, blaster), 0);
}

TEST_F(IrWorkflowsTest, AddingCodesStopsAtTheLimits)
{
    IrCodesWorkflow w = codes();
    Tiavsirs *first = w.AdicionarIRClick();
    ASSERT_NE(first, nullptr);
    // The new record is not uploaded (id 0), takes the free slot 1, belongs to TV (id 1) and is
    // marked for upload with no code yet.
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(first->key, 1);
    EXPECT_EQ(first->icones_id, 411);
    EXPECT_EQ(first->iavs_canais_id, 1);
    EXPECT_EQ(first->nome, u"Novo botão do TV"_s);
    EXPECT_TRUE(first->codigo.isEmpty());
    EXPECT_TRUE(first->modificado);
    EXPECT_EQ(views.codeRebuilds, QList<bool>{true});

    // The add buttons hide above 14 records; a record is made only below 16.
    fillKeys(tv, 2, 14);
    EXPECT_TRUE(w.addButtonsShown());
    // At 14 records the add buttons show; the 15th record hides them, a 16th is still made, and a
    // 17th is refused without a message.
    ASSERT_NE(w.addNewIR(), nullptr);
    EXPECT_FALSE(w.addButtonsShown());
    ASSERT_NE(w.addNewIR(), nullptr);
    EXPECT_EQ(w.addNewIR(), nullptr);
    EXPECT_EQ(tv->liavsirs.Count(), 16);
    EXPECT_TRUE(ui.messages.isEmpty());

    // A full blaster: the message, and nothing made.
    Tiavscanais *other = remote(2, u"Som"_s);
    session.current_canal = other;
    // Keys 17 to 72 give this remote 56 codes, which with TV's 16 fill the blaster to 72 live
    // codes.
    fillKeys(other, 17, 72);
    EXPECT_EQ(w.AdicionarIRClick(), nullptr);
    EXPECT_FALSE(w.bulkImportAllowed());
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, u"IR Blaster cheio"_s);
    // The full message has an empty but not null caption.
    EXPECT_EQ(ui.messages[0].caption, u""_s);
    EXPECT_FALSE(ui.messages[0].caption.isNull());
    EXPECT_EQ(other->liavsirs.Count(), 56);
}

TEST_F(IrWorkflowsTest, BulkImportTakesTickedButtonsWhileThereIsRoom)
{
    TIRFuncoes catalogue;
    QList<const TIRFuncao *> ticked;
    for (int i = 0; i < 5; ++i) {
        auto button = std::make_unique<TIRFuncao>();
        button->nome = i == 0 ? u"VOL+ & MUTE/2"_s : u"BOTÃO %1"_s.arg(i);
        button->FuncaoIR = u"0000 006D %1"_s.arg(i);
        ticked.append(catalogue.Add(std::move(button)));
    }
    // 13 live codes: two more make 15, and the import stops above 14.
    fillKeys(tv, 1, 13);
    // The pending deletion keeps key 14, so the first imported code takes key 15; afterwards the
    // list holds 16 records, 15 of them live.
    Tiavsirs *pending = code(tv, 14, 500, true);
    IrCodesWorkflow w = codes();
    EXPECT_EQ(w.importButtons(ticked), 2);
    ASSERT_EQ(tv->liavsirs.Count(), 16);
    const Tiavsirs *made = tv->liavsirs.Items(14);
    // The name is rewritten by importedName, and the code text comes from the button's FuncaoIR.
    EXPECT_EQ(made->nome, u"VOL+ e MUTE_2"_s);
    EXPECT_EQ(made->codigo, u"0000 006D 0"_s);
    EXPECT_EQ(made->key, 15);
    EXPECT_EQ(made->icones_id, 411);
    // Importing only edits the records; nothing is sent to the central.
    EXPECT_TRUE(link.commands.isEmpty());
    EXPECT_TRUE(link.datagrams.isEmpty());

    // One free place in the blaster: one code, in the slot the deletion freed.
    tv->liavsirs.Remove(pending);
    Tiavscanais *other = remote(2, u"Som"_s);
    fillKeys(other, 17, 72);
    Tiavscanais *dvd = remote(3, u"DVD"_s);
    session.current_canal = dvd;
    // TV's 15 live codes and the other remote's 56 leave one place free out of 72.
    EXPECT_EQ(IrLimits::liveCodes(blaster), 71);
    EXPECT_EQ(w.importButtons(ticked), 1);
    EXPECT_EQ(dvd->liavsirs.Items(0)->key, 14);

    const QPair<QString, QString> names[] = {
        {u"A&B"_s, u"AeB"_s}, {u"<<"_s, u"RR"_s}, {u">"_s, u"F"_s}, {u"a/b\\c'd"_s, u"a_b_c_d"_s}};
    for (const auto &[in, out] : names)
        EXPECT_EQ(IrCodesWorkflow::importedName(in), out);
}

TEST_F(IrWorkflowsTest, DeletingMarksUploadedRecordsAndDropsNewOnes)
{
    Tiavsirs *uploaded = code(tv, 1, 50);
    Tiavsirs *fresh = code(tv, 2);
    IrCodesWorkflow w = codes();
    w.ApagaItemIR(uploaded);
    w.ApagaItemIR(fresh);
    // The uploaded record stays in the list, marked, while the new one is removed at once; each
    // deletion pauses 300 ms and rebuilds the list.
    EXPECT_EQ(uploaded->id, -50);
    EXPECT_TRUE(uploaded->modificado);
    EXPECT_EQ(tv->liavsirs.Count(), 1);
    EXPECT_EQ(pacer.waits(), (QList<int>{300, 300}));
    EXPECT_EQ(views.codeRebuilds.size(), 2);
    // A second deletion of a pending one leaves it pending.
    w.ApagaItemIR(uploaded);
    EXPECT_EQ(uploaded->id, -50);

    // A remote control: uploaded, it and its codes are marked; new, it goes with its codes.
    Tiavsirs *kept = code(tv, 3, 51);
    Tiavsirs *dropped = code(tv, 4);
    RemoteControlsWorkflow r = remotes();
    r.ApagaItemCanal(tv);
    // An uploaded remote is marked together with its uploaded codes and loses its new ones; it
    // stays listed, so the count is still 1.
    EXPECT_EQ(tv->id, -1);
    EXPECT_EQ(kept->id, -51);
    EXPECT_EQ(tv->liavsirs.IndexOf(dropped), -1);
    EXPECT_EQ(blaster->liavscanais.Count(), 1);
    Tiavscanais *newRemote = remote(0, u"Novo"_s);
    code(newRemote, 5);
    r.ApagaItemCanal(newRemote);
    // A new remote goes away with its codes, and the marked TV remote is not counted as live.
    EXPECT_EQ(blaster->liavscanais.Count(), 1);
    EXPECT_EQ(r.liveRemoteCount(), 0);
}

TEST_F(IrWorkflowsTest, NewRemoteControlAndDeleteAll)
{
    RemoteControlsWorkflow r = remotes();
    Tiavscanais *added = r.addNewCanal();
    ASSERT_NE(added, nullptr);
    // Named from STR_CANAL_NOVO, LB_DE and the blaster name Sala; it points at blaster 40 and is
    // marked for upload.
    EXPECT_EQ(added->nome, u"Controle2 de Sala"_s);
    EXPECT_EQ(added->numero, 1);
    EXPECT_EQ(added->iavs_id, 40);
    EXPECT_EQ(added->icones_id, 9);
    EXPECT_EQ(added->iav_pai, blaster);
    EXPECT_TRUE(added->modificado);
    EXPECT_EQ(views.remoteRebuilds, QList<bool>{true});

    Tiavsirs *uploaded = code(tv, 1, 60);
    code(added, 2);
    r.deleteAll(device, false);
    // Without the flag, only the central is told, from address 9 and type 4, and the records stay
    // as they were.
    EXPECT_EQ(link.commands, QStringList{CentralCommands::deleteAllIr(9, 4) + u"@10.0.0.9"_s});
    EXPECT_EQ(uploaded->id, 60);
    r.deleteAll(device, true);
    // With the flag, uploaded codes are marked and new ones dropped, leaving no live code.
    EXPECT_EQ(uploaded->id, -60);
    EXPECT_EQ(added->liavsirs.Count(), 0);
    EXPECT_EQ(IrLimits::liveCodes(blaster), 0);
}

TEST_F(IrWorkflowsTest, BlasterTilesOpeningAndDeletion)
{
    Tiavs *fresh = db.addIrBlaster(showroom());
    fresh->mac = 10;
    IrBlastersWorkflow w(services(), views);
    EXPECT_EQ(w.blastersForTiles(), (QList<Tiavs *>{blaster, fresh}));
    EXPECT_FALSE(w.rightArrow());
    // Clicking a tile makes its blaster current and opens its remote controls.
    w.ScrollBoxIAVsOnClick(fresh);
    EXPECT_EQ(session.current_iav, fresh);
    EXPECT_EQ(views.remoteControlsOpened, 1);

    w.ApagaItemControle(blaster);
    w.ApagaItemControle(fresh);
    // The uploaded blaster (id 40) is marked, the new one is removed and the selection on it is
    // cleared, and marked blasters get no tile; each deletion pauses 50 ms and rebuilds the tiles.
    EXPECT_EQ(blaster->id, -40);
    EXPECT_TRUE(blaster->modificado);
    EXPECT_EQ(showroom()->liavs.IndexOf(fresh), -1);
    EXPECT_EQ(session.current_iav, nullptr);
    EXPECT_TRUE(w.blastersForTiles().isEmpty());
    EXPECT_EQ(pacer.waits(), (QList<int>{50, 50}));
    EXPECT_EQ(views.blasterRebuilds, 2);
}

// One object serves as both the dialog view and the sound, recording status lines, beeps and the
// learning wait.
class RecordingDialogView final : public IrCodeDialogView, public IrSignalSound
{
public:
    void setStatus(const QString &text) override { status.append(text); }
    void setTestEnabled(bool enabled) override { testEnabled = enabled; }
    void showLearntCode(const QString &code) override { shownCode = code; }
    void showLearningWait(int timeoutMs) override { waitShown = timeoutMs; }
    void closeLearningWait() override { ++waitClosed; }
    void beep(int hz, int ms) override { beeps.append({hz, ms}); }

    QStringList status;
    bool testEnabled = false;
    QString shownCode;
    int waitShown = 0;
    int waitClosed = 0;
    QList<QPair<int, int>> beeps;
};

TEST_F(IrWorkflowsTest, CodeDialogLearnsStoresAndAsksBeforeClosing)
{
    Tiavsirs *ir = code(tv, 7, 80);
    ir->codigo = u"old"_s;
    session.current_ir = ir;
    PageServices s = services();
    IrCodeExchange exchange(s);
    RecordingDialogView view;
    IrCodeDialogWorkflow w(s, exchange, view, view);

    w.aprender();
    EXPECT_EQ(link.commands, QStringList{u"CAPTURE IR@10.0.0.9"_s});
    // Learning sends the capture command to the central and shows a 4000 ms wait.
    EXPECT_EQ(view.waitShown, 4000);
    emit link.irCodeLearnt(u"0000 006D 0001"_s);
    EXPECT_EQ(view.beeps, (QList<QPair<int, int>>{{800, 150}, {1200, 150}}));
    // A learnt code gives two beeps and these recorded pauses, then shows the code and reports OK.
    EXPECT_EQ(pacer.waits(), (QList<int>{150, 1000, 200}));
    EXPECT_EQ(view.shownCode, u"0000 006D 0001"_s);
    EXPECT_EQ(view.status.last(), u"OK"_s);
    // A signal the converter could not read is no success.
    view.beeps.clear();
    emit link.irCodeLearnt(QString());
    EXPECT_TRUE(view.beeps.isEmpty());
    // An empty learnt code reports the text for 999 and gives no beep.
    EXPECT_EQ(view.status.last(), irStoreAnswerText(999));
    emit link.irCaptureFailed();
    // The learnt code, the empty one and the failed capture each closed the wait, which makes
    // three closes.
    EXPECT_EQ(view.waitClosed, 3);

    // A code failing the checks is not sent; the record keeps the text and is marked for
    // the upload.
    w.importar(u"bad"_s);
    EXPECT_EQ(ir->codigo, u"bad"_s);
    EXPECT_TRUE(ir->modificado);
    EXPECT_EQ(view.status.last(), irStoreAnswerText(999));
    EXPECT_FALSE(view.testEnabled);
    EXPECT_TRUE(link.datagrams.isEmpty());

    // Without a stored code, closing asks; the answer decides.
    ui.setNextAnswer(MessageAnswer::No);
    // With the answer No to the Yes/No question, the dialog stays open.
    EXPECT_FALSE(w.mayClose());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
    w.receiveIrStoreAnswer(1);
    EXPECT_TRUE(view.testEnabled);
    // Answer 1 enables the test and counts as stored, so closing no longer asks.
    EXPECT_TRUE(w.mayClose());
    EXPECT_EQ(ui.messages.size(), 1);
    w.receiveIrStoreAnswer(2);
    EXPECT_FALSE(view.testEnabled);
    // Answer 2 disables the test and leaves the code unsaved.
    EXPECT_FALSE(w.saved());

    w.testar();
    // The test command is built from the central index 1, the blaster address 9 and the code's key
    // 7.
    EXPECT_EQ(link.commands.last(), CentralCommands::centralSendIrCode(1, 9, 7) + u"@10.0.0.9"_s);
}

} // namespace
