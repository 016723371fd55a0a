/*
 * Drives SyncAllByCentral over a database as an import leaves it, then checks what reaches the
 * fixture's logged service, in which order, and what the user is shown. The ImportSweep fixture
 * builds one central whose rows name each other by source ids. linkSceneStepsToCopies repoints the
 * scene steps, and then the copies' ids are cleared and every row is marked modified. Each test
 * injects faults by operation name with addFault, runs the sweep once through run(), and reads the
 * logged calls, the recorded progress texts, the trace lines and the messages. Message texts are
 * set to their own keys, so expectations compare against key names.
 */
#include "SyncFixture.h"

#include "app/Messages.h"
#include "cloud/ImportSync.h"
#include "tests/support/RecordingUserInteraction.h"

using namespace Qt::StringLiterals;

namespace {

class RecordingProgress : public ImportSyncProgress
{
public:
    void setProgressText(const QString &text) override
    {
        // Only a change of text is appended. The texts A, A, B, A are stored as A, B, A, so the
        // expected stage list holds each stage once however often the sweep repeats its text.
        if (texts.isEmpty() || texts.last() != text)
            texts.append(text);
    }
    // Set only here, so the failure tests can assert that a stopped sweep never reported
    // completion.
    void finished() override { done = true; }
    QStringList texts; // repeated texts once
    bool done = false;
};

// An imported database as the import leaves it: every row new and modified, remembering
// its source ids; one central that had link 7 in the source account. The scene's steps
// name loads and an IR channel by their source ids; the import points them at the copies
// before it clears the copies' ids.
class ImportSweep : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        // Each message text is overwritten with its own key, which is why progress texts and user
        // messages are compared with strings such as LB_SYNC_CENTRAIS.
        for (const MessageEntry &m : messageTable())
            *m.text = QLatin1String(m.key);

        X = imported.addCentral();
        X->mac = u"00-1A-2B-3C-4D-AA"_s;
        X->nome = u"Copiada"_s;
        // Source link 7: loadStep and irStep carry temp_ucl 7 and belong to this central.
        // otherStep carries 8 and is expected to stay modified and unsent.
        X->ucl_id_old_temp = 7;
        room = imported.addRoom(X);
        // Matches inRoom's ambiente_id_temp 11, so inRoom ends with the room's new id. noRoom's 99
        // matches no room, so it ends with ambientes_id 0.
        room->temp_id = 11;
        control = imported.addWebControl(X);
        button = imported.addWebControlButton(control);
        // Matches the code's temp_id 31, so this button goes up naming the code's new id. The
        // unmatched button's 99 names no code, so that button is never sent and stays modified.
        button->temp_iav_ir_id = 31;
        unmatchedButton = imported.addWebControlButton(control);
        unmatchedButton->temp_iav_ir_id = 99;
        scene = imported.addUserScene();
        // Matches the keypad key's funcao 21, which the sweep rewrites to the scene's new id.
        scene->temp_id = 21;
        scene->nome = u"Cinema"_s;
        device = imported.addDevice(X);
        device->tipo = 2;
        inRoom = imported.addLoad(device);
        // The loads and the channel get source ids here only so linkSceneStepsToCopies can find
        // the steps' targets, 41 and 51. The ids are cleared again once the steps point at the
        // copies.
        inRoom->id = 41;
        inRoom->ambiente_id_temp = 11;
        noRoom = imported.addLoad(device);
        noRoom->id = 42;
        noRoom->ambiente_id_temp = 99;
        Tiavs *blaster = imported.addIrBlaster(X);
        channel = imported.addIrChannel(blaster);
        channel->id = 51;
        code = imported.addIrCode(channel);
        code->temp_id = 31;
        loadStep = step(7, 2, 41);
        irStep = step(7, 4, 51);
        // The IR step's value names the IR code by its temp id 31, and the upload must replace it
        // with the code's new id.
        irStep->valor = 31;
        otherStep = step(8, 2, 41);
        Tkeypad *keypad = imported.addKeypad(X);
        key = imported.addKeypadKey(keypad);
        key->funcao = 21;
        camera = imported.addCamera(X);
        // The camera starts without a link, and its insert is expected to carry the central's new
        // link instead.
        camera->UserCentralLocal = 0;
        camera->NomeApresentacao = u"Garagem"_s;

        // Must run while inRoom, noRoom and channel still hold their source ids. Resetting those
        // ids to 0 afterwards makes the rows inserts, so the steps can name them only through the
        // links this call set.
        linkSceneStepsToCopies(imported, *X);
        inRoom->id = noRoom->id = channel->id = 0;
        // Every row, including the blaster and keypad held only in locals here, is marked modified
        // so the sweep treats the whole import as pending.
        for (TIdObject *r : std::initializer_list<TIdObject *>{
                 X, room, control, button, unmatchedButton, scene, loadStep, irStep, otherStep,
                 device, inRoom, noRoom, blaster, channel, code, keypad, key, camera})
            r->modificado = true;
    }

    // A step of the scene that belonged to the source central with link `ucl`.
    Tcenascargasblocos *step(int ucl, int kind, int target)
    {
        Tcenascargasblocos *s = imported.addSceneStep(scene);
        // temp_ucl picks the source central the step belonged to. blocos_id holds the kind: 2 for
        // a load target and 4 for an IR channel target in these tests.
        s->temp_ucl = ucl;
        s->blocos_id = kind;
        s->carga_ou_canal_id = target;
        return s;
    }

    void TearDown() override
    {
        ClearMessages();
        SyncFixture::TearDown();
    }

    // Runs the whole sweep over the imported database with the fixture's service and collects
    // every trace line. Every test here expects 0 back, on success or failure, so the outcome is
    // read from the messages, progress and calls instead.
    int run()
    {
        UnjournaledImport unjournaled;
        return SyncAllByCentral(&imported, *service, ui, progress, unjournaled,
                                [this](const QString &line) { traces.append(line); });
    }

    TBancoDados imported{SessionDefaults{0, 0}};
    TCentral *X = nullptr;
    TAmbiente *room = nullptr;
    TControleWeb *control = nullptr;
    TBotaoControleWeb *button = nullptr;
    TBotaoControleWeb *unmatchedButton = nullptr;
    Tcenas *scene = nullptr;
    Tcenascargasblocos *loadStep = nullptr;
    Tcenascargasblocos *irStep = nullptr;
    Tcenascargasblocos *otherStep = nullptr;
    TDispositivos *device = nullptr;
    TCargas *inRoom = nullptr;
    TCargas *noRoom = nullptr;
    Tiavscanais *channel = nullptr;
    Tiavsirs *code = nullptr;
    Tkeypadkey *key = nullptr;
    TCameraJSONRecognized *camera = nullptr;
    RecordingUserInteraction ui;
    RecordingProgress progress;
    QStringList traces;
};

// Every row is filed under the new central's new link, and the rows that pointed at
// source ids (rooms, scenes, IR codes) get the new ids of their copies.
TEST_F(ImportSweep, RowsFollowTheNewLinkAndTheNewIdsOfWhatTheyPointAt)
{
    EXPECT_EQ(run(), 0);

    ASSERT_GT(X->id, 0);
    // The central's insert and link leave the new link id in ucl_id_temp, which every row of this
    // central must be filed under.
    const int ucl = X->ucl_id_temp;
    ASSERT_GT(ucl, 0);
    EXPECT_TRUE(X->foi_migrado);
    const QString uclText = QString::number(ucl);
    // Rooms and web controls send the link as ucl_id, the other kinds as user_central_local_id.
    // Each must carry the new link, not the source link 7.
    EXPECT_EQ(calls(u"sync_ambiente"_s)[0].value(u"ucl_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_controle_web"_s)[0].value(u"ucl_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_security_new"_s)[0].value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_device"_s)[0].value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_iav"_s)[0].value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_keypad"_s)[0].value(u"user_central_local_id"_s), uclText);

    // value(0) yields an empty LoggedCall if no scene went up, so a missing call fails the
    // comparisons below instead of indexing past the end.
    const LoggedCall sceneCall = calls(u"sync_scene_task"_s).value(0);
    EXPECT_EQ(sceneCall.value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(sceneCall.value(u"user_id"_s), u"5"_s);
    // The steps go up after the loads and IR codes they name, naming their copies; the
    // other step belonged to another central.
    const QList<LoggedCall> all = calls();
    // Index of the first or last logged call of an operation, or -1 when none was made, so an
    // absent step call fails the ordering checks.
    const auto firstOf = [&all](const QString &operation) {
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].operation == operation)
                return i;
        }
        return qsizetype(-1);
    };
    const auto lastOf = [&all](const QString &operation) {
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            if (all[i].operation == operation)
                return i;
        }
        return qsizetype(-1);
    };
    // Every step call comes after the last load call and the last IR code call, so each step names
    // targets that already have their server ids.
    EXPECT_GT(firstOf(u"sync_scene_charge_block"_s), lastOf(u"sync_charge"_s));
    EXPECT_GT(firstOf(u"sync_scene_charge_block"_s), lastOf(u"sync_iav_ir"_s));
    const QList<LoggedCall> steps = calls(u"sync_scene_charge_block"_s);
    // Only loadStep and irStep go up. otherStep's source link 8 is not this central's, so it stays
    // modified.
    ASSERT_EQ(steps.size(), 2);
    for (const LoggedCall &s : steps) {
        EXPECT_EQ(s.value(u"cenas_id"_s), QString::number(scene->id));
        EXPECT_EQ(s.value(u"ucl_id"_s), uclText);
    }
    // The two step calls may come in either order, so the load step is told apart by its kind 2.
    const bool loadFirst = steps[0].value(u"blocos_id"_s) == u"2"_s;
    const LoggedCall &loadCall = steps[loadFirst ? 0 : 1];
    const LoggedCall &irCall = steps[loadFirst ? 1 : 0];
    EXPECT_EQ(loadCall.value(u"cargas_id"_s), QString::number(inRoom->id));
    // For an IR step, cargas_id carries the channel's new id and valor the IR code's new id, where
    // the import had 51 and 31.
    EXPECT_EQ(irCall.value(u"cargas_id"_s), QString::number(channel->id));
    EXPECT_EQ(irCall.value(u"valor"_s), QString::number(code->id));
    EXPECT_TRUE(otherStep->modificado);

    EXPECT_EQ(inRoom->ambientes_id, room->id);
    // noRoom still goes up, with no room, as the count of two load calls shows.
    EXPECT_EQ(noRoom->ambientes_id, 0);
    EXPECT_EQ(calls(u"sync_charge"_s).size(), 2);

    const QList<LoggedCall> buttons = calls(u"sync_botao_controle"_s);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0].value(u"iav_ir_id"_s), QString::number(code->id));
    EXPECT_EQ(buttons[0].value(u"controle_id"_s), QString::number(control->id));
    EXPECT_TRUE(unmatchedButton->modificado);
    EXPECT_EQ(calls(u"sync_iav_ir"_s)[0].value(u"iavs_canais_id"_s), QString::number(channel->id));
    // The key's funcao carries the scene's new id in place of temp id 21, which needs the scene to
    // have gone up before the key.
    EXPECT_EQ(calls(u"sync_keypad_key"_s)[0].value(u"funcao"_s), QString::number(scene->id));

    // One entry per stage, in the order the sweep runs them; keypads and their keys come last.
    EXPECT_EQ(progress.texts,
              (QStringList{u"LB_SYNC_CENTRAIS"_s, u"LB_SYNC_CAMERAS"_s, u"LB_SYNC_AMBIENTES"_s,
                           u"LB_SYNC_CONTROLES"_s, u"LB_SYNC_CENAS"_s, u"LB_SYNC_DISPOSITIVOS"_s,
                           u"LB_SYNC_CARGAS_DISPOSITIVOS"_s, u"LB_SYNC_CONFIGURACOES_IR"_s,
                           u"LB_SYNC_BOTOES_CONTROLES"_s, u"LB_SYNC_CARGAS_CENAS"_s,
                           u"LB_SYNC_KEYPADS"_s, u"LB_SYNC_BOTOES_KEYPADS"_s}));
    EXPECT_TRUE(progress.done);
    // Success is reported as a warning with an empty but non-null caption, so both emptiness and
    // null are checked.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"LB_CONFIGURACOES_COPIADAS_SUCESSO"_s);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(ui.messages[0].caption.isEmpty());
    EXPECT_FALSE(ui.messages[0].caption.isNull());
    // The first trace names the central by nome, and a later one reports the count of scene step
    // uploads.
    EXPECT_EQ(traces.first(), u"syncbox box: Copiada"_s);
    EXPECT_TRUE(traces.contains(u"syncbox scene_loads: 2"_s));
}

TEST_F(ImportSweep, FailingKeyStopsWithTheMessageAndLeavesTheWindowAsItIs)
{
    // Keypad keys are the last stage, so the fault hits after every other row has gone up.
    addFault(u"sync_keypad_key=soap-fault"_s);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    // Only the start of the text is fixed: the error key followed by two carriage returns. What
    // follows is not checked.
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"SISTEMA_MENSAGEM_ERRO_SYNC\r\r"_s));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    // The stopped sweep never calls finished.
    EXPECT_FALSE(progress.done);
    EXPECT_GT(device->id, 0); // what was uploaded before stays
}

// A central whose insert or whose link is refused keeps every row back, so that nothing
// is filed under link 0; the next central goes on and takes the user's scenes; the sweep
// ends with the sync error.
class UnlinkedCentral : public ImportSweep, public ::testing::WithParamInterface<const char *>
{};

TEST_P(UnlinkedCentral, KeepsItsRowsBackAndTheSweepFails)
{
    // A second central, with source link 8 and one device, follows X in the sweep.
    TCentral *Y = imported.addCentral();
    Y->mac = u"00-1A-2B-3C-4D-BB"_s;
    Y->nome = u"Segunda"_s;
    Y->ucl_id_old_temp = 8;
    Y->modificado = true;
    TDispositivos *other = imported.addDevice(Y);
    other->modificado = true;
    // The parameter names either the central insert or the link as the refused operation, and X is
    // the central left without a link.
    addFault(QString::fromLatin1(GetParam()));

    EXPECT_EQ(run(), 0);

    // X has no link, while Y, handled after it, gets one.
    EXPECT_EQ(X->ucl_id_temp, 0);
    ASSERT_GT(Y->ucl_id_temp, 0);
    const QString uclText = QString::number(Y->ucl_id_temp);
    // None of X's kinds reach the service, so nothing is filed under link 0.
    for (const QString &operation :
         {u"sync_security_new"_s, u"sync_ambiente"_s, u"sync_controle_web"_s, u"sync_charge"_s,
          u"sync_iav"_s, u"sync_iav_channel"_s, u"sync_iav_ir"_s, u"sync_botao_controle"_s,
          u"sync_scene_charge_block"_s, u"sync_keypad"_s, u"sync_keypad_key"_s})
        EXPECT_TRUE(calls(operation).isEmpty()) << operation.toStdString();
    // Y's device is the only device call, and it is filed under Y's link.
    const QList<LoggedCall> devices = calls(u"sync_device"_s);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].value(u"user_central_local_id"_s), uclText);
    // The user's scene, which belongs to no central, goes up with the next linked central, Y.
    const QList<LoggedCall> scenes = calls(u"sync_scene_task"_s);
    ASSERT_EQ(scenes.size(), 1);
    EXPECT_EQ(scenes[0].value(u"user_central_local_id"_s), uclText);

    // The unlinked central is named in a trace line, and the sweep ends with the error message
    // rather than the success one.
    EXPECT_TRUE(traces.contains(u"syncbox box not linked: Copiada"_s));
    EXPECT_FALSE(progress.done);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"SISTEMA_MENSAGEM_ERRO_SYNC"_s);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}

INSTANTIATE_TEST_SUITE_P(ImportSweep, UnlinkedCentral,
                         ::testing::Values("sync_central=zero:1",
                                           "sync_user_central_local=zero:1"));

// A refused row holds back its children and the rows that name it by id; the others go
// up, and the sweep ends with the sync error instead of the success message.
struct RefusedRowCase
{
    // The addFault rule that refuses one operation.
    const char *rule;
    QStringList heldBack; // operations that must not be called
    // Scene step uploads expected after the refusal, out of the two steps X has.
    int stepsSent;
};

// Lets googletest print a case by its rule instead of by its bytes.
void PrintTo(const RefusedRowCase &c, std::ostream *out)
{
    *out << c.rule;
}

class RefusedRow : public ImportSweep, public ::testing::WithParamInterface<RefusedRowCase>
{};

TEST_P(RefusedRow, HoldsBackWhatNamesItAndTheSweepFails)
{
    const RefusedRowCase &c = GetParam();
    addFault(QString::fromLatin1(c.rule));

    EXPECT_EQ(run(), 0);

    for (const QString &operation : c.heldBack)
        EXPECT_TRUE(calls(operation).isEmpty()) << operation.toStdString();
    // Nothing went up naming a parent or a target of id 0.
    const QStringList links = {u"user_central_local_id"_s,
                               u"ucl_id"_s,
                               u"dispositivos_id"_s,
                               u"iavs_id"_s,
                               u"iavs_canais_id"_s,
                               u"controle_id"_s,
                               u"iav_ir_id"_s,
                               u"cenas_id"_s,
                               u"cargas_id"_s,
                               u"keypad_id"_s};
    // Every parameter naming a parent or a target, in every logged call, must be nonzero. A
    // refused row keeps id 0, so anything naming it must have been held back.
    for (const LoggedCall &call : calls()) {
        for (const auto &[name, value] : call.parameters) {
            if (links.contains(name)) {
                EXPECT_NE(value, u"0"_s)
                    << call.operation.toStdString() << " " << name.toStdString();
            }
        }
    }
    EXPECT_EQ(calls(u"sync_scene_charge_block"_s).size(), c.stepsSent);
    EXPECT_EQ(calls(u"sync_keypad"_s).size(), 1); // the sweep went on
    EXPECT_FALSE(progress.done);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"SISTEMA_MENSAGEM_ERRO_SYNC"_s);
}

// A refused device holds back its loads and so the load step (1 of 2 steps). A refused IR channel
// holds back its codes, the buttons naming them, and the IR step (1). A refused web control holds
// back only its buttons (2). A refused scene holds back its steps and the keypad key whose funcao
// names it (0).
INSTANTIATE_TEST_SUITE_P(
    ImportSweep, RefusedRow,
    ::testing::Values(
        RefusedRowCase{"sync_device=zero", {u"sync_charge"_s}, 1},
        RefusedRowCase{"sync_iav_channel=zero", {u"sync_iav_ir"_s, u"sync_botao_controle"_s}, 1},
        RefusedRowCase{"sync_controle_web=zero", {u"sync_botao_controle"_s}, 2},
        RefusedRowCase{
            "sync_scene_task=zero", {u"sync_scene_charge_block"_s, u"sync_keypad_key"_s}, 0}),
    [](const ::testing::TestParamInfo<RefusedRowCase> &info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'; for example, "sync_device=zero" becomes "sync_device_zero".
        std::string name = info.param.rule;
        for (char &ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

} // namespace
