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
        if (texts.isEmpty() || texts.last() != text)
            texts.append(text);
    }
    void finished() override { done = true; }
    QStringList texts; // repeated texts once
    bool done = false;
};

// An imported database as the import leaves it: every row new and modified, remembering
// its source ids; one central that had link 7 in the source account.
class ImportSweep : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        for (const MessageEntry &m : messageTable())
            *m.text = QLatin1String(m.key);

        X = imported.addCentral();
        X->mac = u"00-1A-2B-3C-4D-AA"_s;
        X->nome = u"Copiada"_s;
        X->ucl_id_old_temp = 7;
        room = imported.addRoom(X);
        room->temp_id = 11;
        control = imported.addWebControl(X);
        button = imported.addWebControlButton(control);
        button->temp_iav_ir_id = 31;
        unmatchedButton = imported.addWebControlButton(control);
        unmatchedButton->temp_iav_ir_id = 99;
        scene = imported.addUserScene();
        scene->temp_id = 21;
        scene->nome = u"Cinema"_s;
        ownStep = imported.addSceneStep(scene);
        ownStep->temp_ucl = 7;
        ownStep->blocos_id = 2;
        otherStep = imported.addSceneStep(scene);
        otherStep->temp_ucl = 8;
        device = imported.addDevice(X);
        device->tipo = 2;
        inRoom = imported.addLoad(device);
        inRoom->ambiente_id_temp = 11;
        noRoom = imported.addLoad(device);
        noRoom->ambiente_id_temp = 99;
        Tiavs *blaster = imported.addIrBlaster(X);
        channel = imported.addIrChannel(blaster);
        code = imported.addIrCode(channel);
        code->temp_id = 31;
        Tkeypad *keypad = imported.addKeypad(X);
        key = imported.addKeypadKey(keypad);
        key->funcao = 21;
        camera = imported.addCamera(X);
        camera->UserCentralLocal = 0;
        camera->NomeApresentacao = u"Garagem"_s;
        for (TIdObject *r : std::initializer_list<TIdObject *>{
                 X, room, control, button, unmatchedButton, scene, ownStep, otherStep, device,
                 inRoom, noRoom, blaster, channel, code, keypad, key, camera})
            r->modificado = true;
    }
    void TearDown() override
    {
        ClearMessages();
        SyncFixture::TearDown();
    }

    int run()
    {
        return SyncAllByCentral(&imported, *service, ui, progress,
                                [this](const QString &line) { traces.append(line); });
    }

    TBancoDados imported{SessionDefaults{0, 0}};
    TCentral *X = nullptr;
    TAmbiente *room = nullptr;
    TControleWeb *control = nullptr;
    TBotaoControleWeb *button = nullptr;
    TBotaoControleWeb *unmatchedButton = nullptr;
    Tcenas *scene = nullptr;
    Tcenascargasblocos *ownStep = nullptr;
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
    const int ucl = X->ucl_id_temp;
    ASSERT_GT(ucl, 0);
    EXPECT_TRUE(X->foi_migrado);
    const QString uclText = QString::number(ucl);
    EXPECT_EQ(calls(u"sync_ambiente"_s)[0].value(u"ucl_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_controle_web"_s)[0].value(u"ucl_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_security_new"_s)[0].value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_device"_s)[0].value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_iav"_s)[0].value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(calls(u"sync_keypad"_s)[0].value(u"user_central_local_id"_s), uclText);

    const LoggedCall sceneCall = calls(u"sync_scene_task"_s).value(0);
    EXPECT_EQ(sceneCall.value(u"user_central_local_id"_s), uclText);
    EXPECT_EQ(sceneCall.value(u"user_id"_s), u"5"_s);
    const QList<LoggedCall> steps = calls(u"sync_scene_charge_block"_s);
    ASSERT_EQ(steps.size(), 1); // the other step belonged to another central
    EXPECT_EQ(steps[0].value(u"cenas_id"_s), QString::number(scene->id));
    EXPECT_EQ(steps[0].value(u"ucl_id"_s), uclText);
    EXPECT_TRUE(otherStep->modificado);

    EXPECT_EQ(inRoom->ambientes_id, room->id);
    EXPECT_EQ(noRoom->ambientes_id, 0);
    EXPECT_EQ(calls(u"sync_charge"_s).size(), 2);

    const QList<LoggedCall> buttons = calls(u"sync_botao_controle"_s);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0].value(u"iav_ir_id"_s), QString::number(code->id));
    EXPECT_EQ(buttons[0].value(u"controle_id"_s), QString::number(control->id));
    EXPECT_TRUE(unmatchedButton->modificado);
    EXPECT_EQ(calls(u"sync_iav_ir"_s)[0].value(u"iavs_canais_id"_s), QString::number(channel->id));
    EXPECT_EQ(calls(u"sync_keypad_key"_s)[0].value(u"funcao"_s), QString::number(scene->id));

    EXPECT_EQ(progress.texts,
              (QStringList{u"LB_SYNC_CENTRAIS"_s, u"LB_SYNC_CAMERAS"_s, u"LB_SYNC_AMBIENTES"_s,
                           u"LB_SYNC_CONTROLES"_s, u"LB_SYNC_CENAS"_s, u"LB_SYNC_CARGAS_CENAS"_s,
                           u"LB_SYNC_DISPOSITIVOS"_s, u"LB_SYNC_CARGAS_DISPOSITIVOS"_s,
                           u"LB_SYNC_CONFIGURACOES_IR"_s, u"LB_SYNC_BOTOES_CONTROLES"_s,
                           u"LB_SYNC_KEYPADS"_s, u"LB_SYNC_BOTOES_KEYPADS"_s}));
    EXPECT_TRUE(progress.done);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, u"LB_CONFIGURACOES_COPIADAS_SUCESSO"_s);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(ui.messages[0].caption.isEmpty());
    EXPECT_FALSE(ui.messages[0].caption.isNull());
    EXPECT_EQ(traces.first(), u"syncbox box: Copiada"_s);
    EXPECT_TRUE(traces.contains(u"syncbox scene_loads: 2"_s));
}

TEST_F(ImportSweep, FailingKeyStopsWithTheMessageAndLeavesTheWindowAsItIs)
{
    addFault(u"sync_keypad_key=soap-fault"_s);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"SISTEMA_MENSAGEM_ERRO_SYNC\r\r"_s));
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(progress.done);
    EXPECT_GT(device->id, 0); // what was uploaded before stays
}

} // namespace
