/*
 * Tests the device page's workflow: registering a device through the wait dialog, device limits
 * and refused registrations, and the loads and keypad records built for a new device. It also
 * covers deletion that cascades by each record's state, the name filter and renaming, and the wait
 * for the central after "send". The fixture is both the PagesFixture and the DevicesView the
 * workflow calls. Its dialog runs duringDialog, then reports Registered if closeDeviceWaitDialog
 * was called meanwhile, otherwise Cancelled or TimedOut depending on userCancels. The tests read
 * what the fixture's link, pacer and ui record. As device ids are used here, a positive id is an
 * uploaded record, a negative id a pending deletion, and zero a record never uploaded.
 */
#include "PagesFixture.h"

#include "app/Messages.h"
#include "pages/devices/DeviceCreation.h"
#include "pages/devices/DevicesView.h"
#include "pages/devices/DevicesWorkflow.h"

using namespace Qt::StringLiterals;

namespace {

// The page around the workflow is the fixture itself: the wait dialog runs duringDialog
// (what the central does while it is shown) and answers whether a registration closed it.
class DevicesWorkflowTest : public PagesFixture, public DevicesView
{
protected:
    // software_type selects the brand's services. "1" is used where the Celora IR blaster name is
    // expected.
    std::unique_ptr<DevicesWorkflow> makeWorkflow(const QString &software_type = u"0"_s)
    {
        auto w = std::make_unique<DevicesWorkflow>(services(software_type), *this);
        session.current_central = showroom();
        showroom()->IP = u"127.0.0.1"_s;
        return w;
    }

    DeviceWaitEnd showDeviceWaitDialog() override
    {
        // Running duringDialog first lets a registration inside it call closeDeviceWaitDialog
        // before the result is chosen.
        if (duringDialog)
            duringDialog();
        if (dialogClosedByRegistration)
            return DeviceWaitEnd::Registered;
        return userCancels ? DeviceWaitEnd::Cancelled : DeviceWaitEnd::TimedOut;
    }
    // The flag is never cleared, so it lasts for the rest of the test.
    void closeDeviceWaitDialog() override { dialogClosedByRegistration = true; }
    // Records each rebuild of the tile list, together with whether it scrolls to the end.
    void makeScrollBoxDispositivos(bool toEnd) override { rebuilds.append(toEnd); }
    void openKeypadDialog(TDispositivos *) override {}
    void openRemoteControls(Tiavs *blaster) override { openedBlaster = blaster; }
    void openRadioMotors(TDispositivos *) override { ++radioPages; }

    // Adds a device straight to the showroom central, skipping the workflow's checks. Its name is
    // "Dispositivo " followed by the mac, so mac 10 gives "Dispositivo 10".
    TDispositivos *device(int tipo, int mac, int id = 0)
    {
        TDispositivos *d = db.addDevice(showroom());
        d->tipo = tipo;
        d->mac = mac;
        d->id = id;
        d->nome = u"Dispositivo "_s + QString::number(mac);
        return d;
    }

    std::function<void()> duringDialog;
    bool dialogClosedByRegistration = false;
    bool userCancels = false;
    QList<bool> rebuilds;
    Tiavs *openedBlaster = nullptr;
    int radioPages = 0;
};

TEST_F(DevicesWorkflowTest, RegistrationDuringTheDialogCreatesTheDevice)
{
    auto w = makeWorkflow();
    // Type 1, version "1", mac 10 arrives while the dialog is open.
    duringDialog = [&] { w->registrationReceived(1, u"1"_s, 10); };
    w->AdicionarDispositivosClick();
    EXPECT_EQ(link.commands, QStringList{u"REGISTER DEVICE@127.0.0.1"_s});
    ASSERT_EQ(showroom()->ldispositivos.Count(), 1);
    TDispositivos *plug = showroom()->ldispositivos.Items(0);
    EXPECT_EQ(session.dispositivoReconhecimento, plug);
    // The new device is not yet uploaded (id 0) and is marked as modified. It is named after its
    // model, and it is tied to the central's local id 3.
    EXPECT_EQ(plug->id, 0);
    EXPECT_TRUE(plug->modificado);
    EXPECT_EQ(plug->user_central_local_id, 3);
    EXPECT_EQ(plug->nome, u"Plug On Off"_s);
    // Step and objetivo 99, with one connection request, start a transfer to the central.
    EXPECT_EQ(showroom()->step, 99);
    EXPECT_EQ(showroom()->objetivo, 99);
    EXPECT_TRUE(showroom()->enviar_configuracoes);
    EXPECT_EQ(link.connectionRequests.size(), 1);
    // Two rebuilds happen: one without scrolling when the device is added, then one to the end
    // after the dialog closes.
    EXPECT_EQ(rebuilds, (QList<bool>{false, true})); // after the device, after the dialog
    // The recognition flag is down again once the dialog is over.
    EXPECT_FALSE(w->reconheceuDispositivo);
}

// A device registers while the central's configuration is being written: the device is
// kept and the central stays marked for the next transfer, but the running worker keeps
// its step and no connection is asked for; the user is told.
TEST_F(DevicesWorkflowTest, NewDeviceWhileTheCentralIsWrittenWaitsForTheNextTransfer)
{
    MSG_CENTRAL_RECEBENDO_CONFIGURACAO = u"%1 recebendo"_s;
    auto w = makeWorkflow();
    // The central is in the middle of being written.
    link.beingWritten.append(showroom());
    showroom()->enviar_configuracoes = false;
    showroom()->step = 4;
    showroom()->objetivo = 11;
    duringDialog = [&] { w->registrationReceived(1, u"1"_s, 10); };
    w->AdicionarDispositivosClick();
    ASSERT_EQ(showroom()->ldispositivos.Count(), 1);
    EXPECT_TRUE(showroom()->enviar_configuracoes);
    EXPECT_EQ(showroom()->step, 4);
    EXPECT_EQ(showroom()->objetivo, 11);
    EXPECT_EQ(session.dispositivoReconhecimento, nullptr);
    EXPECT_TRUE(link.connectionRequests.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    // The message fills "%1" with the central's name.
    EXPECT_EQ(ui.messages.at(0).text, showroom()->nome + u" recebendo"_s);
}

TEST_F(DevicesWorkflowTest, RegistrationAfterTheDialogTimedOutAddsNothing)
{
    MSG_NENHUM_DISPOSITIVO_ANUNCIADO = u"Nenhum dispositivo em %1 s"_s;
    auto w = makeWorkflow();
    w->AdicionarDispositivosClick(); // nobody presses a button: the dialog times out
    ASSERT_EQ(ui.messages.size(), 1);
    // "%1" becomes the dialog's 20 s wait, shown as a warning.
    EXPECT_EQ(ui.messages.at(0).text, u"Nenhum dispositivo em 20 s"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Warning);
    // Once the dialog has ended, a late registration is ignored: no device, no connection request
    // and no rebuild.
    w->registrationReceived(1, u"1"_s, 10);
    EXPECT_TRUE(showroom()->ldispositivos.isEmpty());
    EXPECT_TRUE(link.connectionRequests.isEmpty());
    EXPECT_TRUE(rebuilds.isEmpty());

    // Cancelling the wait is the user's own choice: no message.
    userCancels = true;
    w->AdicionarDispositivosClick();
    // The count stays at 1 because cancelling adds no message.
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(w->reconheceuDispositivo);
}

TEST_F(DevicesWorkflowTest, DeviceLimitsPerCentral)
{
    struct Case
    {
        int tipo;
        const char16_t *versao;
        int limit;
    };
    // Type 2 with version "1" allows 16 devices per central, and type 4 with version "2" allows 4.
    for (const Case c : {Case{2, u"1", 16}, Case{4, u"2", 4}}) {
        SCOPED_TRACE(c.tipo);
        auto w = makeWorkflow();
        // Macs run from 100 + 20·tipo, that is 140–155 for type 2 and 180–183 for type 4, so they
        // never clash with mac 98 or 99.
        for (int i = 0; i < c.limit; ++i)
            device(c.tipo, 100 + i + c.tipo * 20, 50 + i);
        device(c.tipo, 99, -77); // a pending deletion does not count
        // The limit is already full, so adding mac 98 is refused.
        EXPECT_EQ(w->add_new_dispositivo(c.tipo, QString::fromUtf16(c.versao), 98), nullptr);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages.at(0).text, u"Limite de dispositivos atingido"_s);
        EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
        // The caption is an empty string, not a null QString.
        EXPECT_EQ(ui.messages.at(0).caption, u""_s);
        EXPECT_FALSE(ui.messages.at(0).caption.isNull());
        ui.messages.clear();

        // Making one counted device a pending deletion frees a slot.
        showroom()->ldispositivos.Items(0)->id = -50; // one fewer: now allowed
        EXPECT_NE(w->add_new_dispositivo(c.tipo, QString::fromUtf16(c.versao), 98), nullptr);
        // The same showroom serves both cases, so its lists are emptied before the next type.
        showroom()->ldispositivos.Clear();
        showroom()->liavs.Clear();
        showroom()->lkeypads.Clear();
    }
}

TEST_F(DevicesWorkflowTest, RefusesInvalidUnknownAndDuplicateRegistrations)
{
    MSG_DISPOSITIVO_JA_CADASTRADO = u"Endereço %1 já é %2"_s;
    MSG_DISPOSITIVO_DESCONHECIDO = u"Tipo %1 versão %2 desconhecido"_s;
    auto w = makeWorkflow();
    device(1, 10, 5);
    struct Case
    {
        int tipo;
        QString versao;
        int mac;
        QString message; // empty: refused without a box (a malformed message)
    };
    // In order: mac 10 is already taken, the type is negative, the mac is negative, the version is
    // null, version "1.0" has no model because versions compare as text, and type 77 has no model.
    const Case cases[] = {
        {1, u"1"_s, 10, u"Endereço 10 já é Dispositivo 10"_s},
        {-1, u"1"_s, 11, {}},
        {1, u"1"_s, -1, {}},
        {1, QString(), 11, {}},
        {1, u"1.0"_s, 11, u"Tipo 1 versão 1.0 desconhecido"_s}, // no model with this text
        {77, u"1"_s, 11, u"Tipo 77 versão 1 desconhecido"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui.messages.clear();
        EXPECT_EQ(w->add_new_dispositivo(c.tipo, c.versao, c.mac), nullptr);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages.isEmpty());
        } else {
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.messages.at(0).text, c.message);
            EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Warning);
        }
    }
    // Only the device added before the loop remains.
    EXPECT_EQ(showroom()->ldispositivos.Count(), 1);

    // A pending deletion no longer holds its mac, so mac 10 can be registered again.
    showroom()->ldispositivos.Items(0)->id = -5; // its address is free again
    EXPECT_NE(w->add_new_dispositivo(1, u"1"_s, 10), nullptr);
}

TEST_F(DevicesWorkflowTest, LoadsFollowTheMonitoringRule)
{
    // The first model in the table serves type 1, version "1" here: 2 outputs and 3 monitored
    // channels.
    Tgerador *model = db.lgeradores.Items(0);
    model->out_qtd = 2;
    model->mon_qtd = 3;
    model->set_acionamento = 1;
    model->set_status = 1;
    model->set_monitoramento = 1;

    struct Expected
    {
        int canal;
        int set_acionamento;
        int set_monitoramento;
    };
    struct Case
    {
        int rel_mon_out;
        QList<Expected> loads;
    };
    // When rel_mon_out is 1, outputs and monitoring share channels, giving max(2,3) = 3 loads with
    // both flags. When it is 0 they are separate, giving 2 output loads and then 3 monitoring
    // loads, 5 in all.
    const Case cases[] = {
        {1, {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}}},
        {0, {{1, 1, 0}, {2, 1, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}},
    };
    int mac = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rel_mon_out);
        model->rel_mon_out = c.rel_mon_out;
        auto w = makeWorkflow();
        // Each case takes a fresh mac so that it is not refused as a duplicate of the case before.
        TDispositivos *d = w->add_new_dispositivo(1, u"1"_s, mac++);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->lcargas.Count(), c.loads.size());
        for (int i = 0; i < c.loads.size(); ++i) {
            const TCargas *load = d->lcargas.Items(i);
            EXPECT_EQ(load->canal, c.loads[i].canal);
            EXPECT_EQ(load->set_acionamento, c.loads[i].set_acionamento);
            EXPECT_EQ(load->set_monitoramento, c.loads[i].set_monitoramento);
            // Loads are numbered from 1 in list order, whatever their channel.
            EXPECT_EQ(load->nome, u"Carga Nova "_s + QString::number(i + 1));
            EXPECT_EQ(load->mac, d->mac);
            EXPECT_EQ(load->icones_id, 605);
            EXPECT_TRUE(load->modificado);
            EXPECT_EQ(load->dispositivo_pai, d);
        }
    }
}

TEST_F(DevicesWorkflowTest, KeypadKeysAndPasswordKeys)
{
    auto w = makeWorkflow();
    // A type 2 device also creates a keypad record with its mac and 4 inputs.
    TDispositivos *dimmer = w->add_new_dispositivo(2, u"1"_s, 11);
    ASSERT_NE(dimmer, nullptr);
    ASSERT_EQ(showroom()->lkeypads.Count(), 1);
    Tkeypad *keypad = showroom()->lkeypads.Items(0);
    EXPECT_EQ(keypad->mac, 11);
    EXPECT_EQ(keypad->entradas, 4);
    EXPECT_EQ(keypad->user_central_local_id, 3);
    QList<int> keys;
    for (const Tkeypadkey *key : keypad->lkeypadkeys) {
        keys.append(key->key);
        EXPECT_EQ(key->tipo, 1);
        EXPECT_EQ(key->keypad_pai, keypad);
    }
    // Four keys of tipo 1, numbered 22, 32, 42 and 52.
    EXPECT_EQ(keys, (QList<int>{22, 32, 42, 52}));
    EXPECT_TRUE(keypad->lsenhakeys.isEmpty());
    // The dimmer still gets its own two loads.
    EXPECT_EQ(dimmer->lcargas.Count(), 2);

    // Type 12 creates a second keypad that holds password keys ordered 1 to 4 and no ordinary
    // keys.
    TDispositivos *access = w->add_new_dispositivo(12, u"1"_s, 13);
    ASSERT_NE(access, nullptr);
    Tkeypad *passwords = showroom()->lkeypads.Items(1);
    EXPECT_TRUE(passwords->lkeypadkeys.isEmpty());
    QList<int> order;
    for (const Tsenhakey *p : passwords->lsenhakeys) {
        order.append(p->ordem);
        EXPECT_EQ(p->tipo, 12);
    }
    EXPECT_EQ(order, (QList<int>{1, 2, 3, 4}));
}

TEST_F(DevicesWorkflowTest, IrBlasterGetsItsRecordAndNoLoads)
{
    auto w = makeWorkflow(u"1"_s);
    MSG_CELORA_IR_BLASTER = u"Celora IR"_s;
    // Type 4, version "2" is an IR blaster: it gets a blaster record with the same mac and model
    // 4, and no loads.
    TDispositivos *d = w->add_new_dispositivo(4, u"2"_s, 30);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->lcargas.isEmpty());
    EXPECT_EQ(d->nome, u"Celora IR"_s);
    ASSERT_EQ(showroom()->liavs.Count(), 1);
    EXPECT_EQ(showroom()->liavs.Items(0)->mac, 30);
    EXPECT_EQ(showroom()->liavs.Items(0)->modelo, 4);
    EXPECT_EQ(showroom()->liavs.Items(0)->nome, u"Celora IR"_s);

    // Clicking the device's tile opens the blaster's remote controls and makes it the session's
    // current blaster.
    w->ScrollBoxDispositivosItensOnClick(d);
    EXPECT_EQ(openedBlaster, showroom()->liavs.Items(0));
    EXPECT_EQ(session.current_iav, openedBlaster);
}

TEST_F(DevicesWorkflowTest, DeletingCascadesToKeypadsAndIrBlasters)
{
    auto w = makeWorkflow();
    TDispositivos *mvx = device(10, 1, 1);
    TDispositivos *builtIn = device(4, 2, 2);
    // These two devices keep a positive id after ApagaItemDispositivo.
    for (TDispositivos *own : {mvx, builtIn}) {
        w->ApagaItemDispositivo(own);
        EXPECT_GT(own->id, 0);
    }

    // Uploaded keypad device: its keypad record is marked too.
    TDispositivos *dimmer = device(2, 11, 40);
    Tkeypad *keypad = db.addKeypad(showroom());
    keypad->id = 40;
    keypad->mac = 11;
    // The uploaded dimmer and the keypad with its mac both become -40 and stay modified for the
    // upload.
    w->ApagaItemDispositivo(dimmer);
    EXPECT_EQ(dimmer->id, -40);
    EXPECT_EQ(keypad->id, -40);
    EXPECT_TRUE(keypad->modificado);
    // Index 2 follows the first two devices. The dimmer stays in the list for the upload but is no
    // longer shown as a tile.
    EXPECT_EQ(showroom()->ldispositivos.IndexOf(dimmer), 2); // left for the upload
    EXPECT_FALSE(w->devicesForTiles().contains(dimmer));

    // Uploaded IR blaster: its remote controls and codes are marked.
    TDispositivos *blasterDevice = device(4, 30, 41);
    Tiavs *blaster = db.addIrBlaster(showroom());
    blaster->id = 41;
    blaster->mac = 30;
    Tiavscanais *tv = db.addIrChannel(blaster);
    tv->id = 42;
    Tiavsirs *power = db.addIrCode(tv);
    power->id = 43;
    // Only live rows become deletions: a pending one stays pending, a new one only
    // leaves memory.
    Tiavsirs *pending = db.addIrCode(tv);
    pending->id = -44;
    pending->modificado = true;
    Tiavsirs *learnt = db.addIrCode(tv);
    Tiavscanais *newChannel = db.addIrChannel(blaster);
    // The blaster, its channel and the live code are negated. The pending code keeps -44, and the
    // code and channel that were never uploaded are removed.
    w->ApagaItemDispositivo(blasterDevice);
    EXPECT_EQ(blaster->id, -41);
    EXPECT_EQ(tv->id, -42);
    EXPECT_EQ(power->id, -43);
    EXPECT_TRUE(power->modificado);
    EXPECT_EQ(pending->id, -44);
    EXPECT_EQ(tv->liavsirs.IndexOf(learnt), -1);
    EXPECT_EQ(blaster->liavscanais.IndexOf(newChannel), -1);

    // Never uploaded: gone at once, with its blaster and keypad records.
    TDispositivos *fresh = w->add_new_dispositivo(4, u"2"_s, 31);
    ASSERT_NE(fresh, nullptr);
    TDispositivos *freshKeypad = w->add_new_dispositivo(2, u"1"_s, 12);
    ASSERT_NE(freshKeypad, nullptr);
    // Devices never uploaded leave the list at once. Only the earlier blaster and keypad records
    // remain, so each list holds 1.
    w->ApagaItemDispositivo(fresh);
    w->ApagaItemDispositivo(freshKeypad);
    EXPECT_EQ(showroom()->ldispositivos.IndexOf(fresh), -1);
    EXPECT_EQ(showroom()->ldispositivos.IndexOf(freshKeypad), -1);
    EXPECT_EQ(showroom()->liavs.Count(), 1);
    EXPECT_EQ(showroom()->lkeypads.Count(), 1);
    EXPECT_EQ(session.ptodelete, nullptr);
}

// The keypads of a deleted uploaded device follow the IR blaster's rule: a live one
// becomes a deletion, one already pending stays one (negated again it would go up as an
// update), and one never uploaded only leaves memory (it would go up as a new keypad).
TEST_F(DevicesWorkflowTest, DeletingAnUploadedDeviceTakesEachOfItsKeypadsByItsState)
{
    auto w = makeWorkflow();
    TDispositivos *dimmer = device(2, 11, 40);
    const auto keypad = [this](int mac, int id) {
        Tkeypad *k = db.addKeypad(showroom());
        k->mac = mac;
        k->id = id;
        k->modificado = id < 0;
        return k;
    };
    // All three keypads share the dimmer's mac 11. The one on mac 12 belongs to another device and
    // must be left alone.
    Tkeypad *live = keypad(11, 40);
    Tkeypad *pending = keypad(11, -41);
    Tkeypad *fresh = keypad(11, 0);
    Tkeypad *other = keypad(12, 42);
    // Deleting the dimmer changes live 40 to -40, leaves pending at -41, and drops the fresh
    // keypad, so 4 keypads become 3.
    w->ApagaItemDispositivo(dimmer);
    EXPECT_EQ(live->id, -40);
    EXPECT_TRUE(live->modificado);
    EXPECT_EQ(pending->id, -41);
    EXPECT_TRUE(pending->modificado);
    EXPECT_EQ(showroom()->lkeypads.IndexOf(fresh), -1);
    EXPECT_EQ(other->id, 42);
    EXPECT_FALSE(other->modificado);
    EXPECT_EQ(showroom()->lkeypads.Count(), 3);
}

TEST_F(DevicesWorkflowTest, NameFilterAndRename)
{
    auto w = makeWorkflow();
    TDispositivos *plug = device(1, 10, 5);
    plug->nome = u"Tomada Sala"_s;
    TDispositivos *dimmer = device(2, 11, 6);
    dimmer->nome = u"Keypad Quarto"_s;
    Tkeypad *keypad = db.addKeypad(showroom());
    keypad->mac = 11;
    TDispositivos *gone = device(1, 12, -7);
    gone->modificado = true;
    gone->nome = u"Tomada Velha"_s;

    // A filter that is empty, blank or only "*" after trimming shows every device except the
    // pending deletion, which leaves 2 here.
    for (const char16_t *all : {u"", u"   ", u"*", u" * "})
        EXPECT_EQ(w->devicesForTiles(QString::fromUtf16(all)).size(), 2);
    // The filter is trimmed and matched without regard to case, and the pending "Tomada Velha"
    // stays hidden.
    EXPECT_EQ(w->devicesForTiles(u" tomada "_s), QList<TDispositivos *>{plug});

    // Renaming a device also renames the keypad that has its mac, and marks both as modified.
    w->renameDevice(dimmer, u"Keypad Cozinha"_s);
    EXPECT_EQ(keypad->nome, u"Keypad Cozinha"_s);
    EXPECT_TRUE(keypad->modificado);
    EXPECT_TRUE(dimmer->modificado);
}

TEST_F(DevicesWorkflowTest, SendingToTheCentralStartsTheTransfer)
{
    SISTEMA_MENSAGEM_DISP_REGISTRADO = u"Registrado"_s;
    SISTEMA_MENSAGEM_ERRO_REG_DISP = u"Erro ao registrar"_s;
    MSG_CENTRAL_NAO_RESPONDEU = u"%1 não respondeu"_s;
    MSG_AGUARDANDO_CENTRAL = u"Aguardando %1"_s;
    MSG_TEMPO_ESPERA = u"%1 s de %2 s"_s;
    auto w = makeWorkflow();
    // Send starts the transfer with step 1 and objetivo 11 and asks for one connection.
    w->SalvarDispositivosClick();
    EXPECT_EQ(showroom()->step, 1);
    EXPECT_EQ(showroom()->objetivo, 11);
    EXPECT_EQ(link.connectionRequests.size(), 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Registrado"_s);
    // No wait pop-up was needed because the central connected during the first wait.
    EXPECT_TRUE(ui.waitTexts.isEmpty()); // it connected within the first wait

    // When the link cannot listen, send ends with the registration error instead.
    link.canListen = false;
    w->SalvarDispositivosClick();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(1).text, u"Erro ao registrar"_s);
    EXPECT_EQ(ui.messages.at(1).icon, MessageIcon::Error);

    // A central that is switched off never connects: the wait shows what it waits for and
    // for how long, then ends with a message instead of the success box.
    link.canListen = true;
    link.centralAnswers = false;
    pacer.clear();
    w->SalvarDispositivosClick();
    // The waits are 200 ms, then 2000 ms, then one second at a time. Before each one-second wait
    // the detail line shows the seconds so far out of 15, first "2 s de 15 s" and last "14 s de 15
    // s".
    EXPECT_EQ(ui.waitTexts, QStringList{u"Aguardando "_s + showroom()->nome});
    ASSERT_FALSE(ui.waitDetails.isEmpty());
    EXPECT_EQ(ui.waitDetails.first(), u"2 s de 15 s"_s);
    EXPECT_EQ(ui.waitDetails.last(), u"14 s de 15 s"_s);
    EXPECT_FALSE(ui.waitVisible);
    // The whole wait is the 200 ms start plus kCentralAnswerMs.
    EXPECT_EQ(pacer.total(), 200 + DevicesWorkflow::kCentralAnswerMs);
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages.at(2).text, showroom()->nome + u" não respondeu"_s);
    EXPECT_EQ(ui.messages.at(2).icon, MessageIcon::Error);
}

// CANCELAR on the wait for a central that does not connect is the user's choice: the wait
// ends at that step without the error box, and the request is withdrawn so that a central
// connecting later is sent nothing. A central that connected in the same step as the
// press is registered all the same: its transfer has already started.
TEST_F(DevicesWorkflowTest, CancellingTheWaitForTheCentral)
{
    SISTEMA_MENSAGEM_DISP_REGISTRADO = u"Registrado"_s;
    MSG_CENTRAL_NAO_RESPONDEU = u"%1 não respondeu"_s;
    MSG_AGUARDANDO_CENTRAL = u"Aguardando %1"_s;
    MSG_TEMPO_ESPERA = u"%1 s de %2 s"_s;
    QStringList traces;
    PageServices s = services();
    s.trace = [&](const QString &line) { traces << line; };
    DevicesWorkflow w(s, *this);
    session.current_central = showroom();
    showroom()->IP = u"127.0.0.1"_s;
    link.centralAnswers = false;

    // Pressed during the third step of the wait.
    pacer.onWait = [&](int) { ui.cancelWait = pacer.waits().size() == 5; };
    w.SalvarDispositivosClick();
    EXPECT_EQ(ui.waitTexts, QStringList{u"Aguardando "_s + showroom()->nome});
    EXPECT_EQ(ui.cancellableWaits, 1);
    EXPECT_EQ(ui.waitDetails, (QStringList{u"2 s de 15 s"_s, u"3 s de 15 s"_s, u"4 s de 15 s"_s}));
    EXPECT_EQ(pacer.waits(), (QList<int>{200, 2000, 1000, 1000, 1000}));
    EXPECT_FALSE(ui.waitVisible);
    EXPECT_TRUE(ui.messages.isEmpty());
    // objetivo -1 is the withdrawn request, so a central that connects later is sent nothing.
    EXPECT_EQ(showroom()->objetivo, -1);
    EXPECT_EQ(traces.last(), u"waiting for the central cancelled: 127.0.0.1"_s);

    pacer.clear();
    ui.cancelWait = false;
    // In this run the central connects and the user presses cancel during the same step, the third
    // wait.
    pacer.onWait = [&](int) {
        if (pacer.waits().size() == 3) {
            emit link.centralConnected(showroom()->IP);
            ui.cancelWait = true;
        }
    };
    w.SalvarDispositivosClick();
    // The connection wins: objetivo stays 11 and the success box is shown.
    EXPECT_EQ(showroom()->objetivo, 11);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Registrado"_s);
}

TEST_F(DevicesWorkflowTest, OpeningTheRadioTransmitterAsksForRegistration)
{
    auto w = makeWorkflow();
    TDispositivos *mvx = device(10, 1, 1);
    // Opening a type 10 device asks its central to register it, opens the radio page and makes it
    // the current device.
    w->ScrollBoxDispositivosItensOnClick(mvx);
    EXPECT_EQ(link.commands, QStringList{u"REGISTER MVX@127.0.0.1"_s});
    EXPECT_EQ(radioPages, 1);
    EXPECT_EQ(session.current_dispositivo, mvx);
}

} // namespace
