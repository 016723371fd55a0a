/*
 * Tests the replacement pages. DeviceReplacement moves a device's records to a newly registered
 * address. CentralReplacement hands a central's identity to another central,
 * RadioChannelReplacement pairs a radio channel again, and IrResendRunner sends an IR blaster's
 * codes again. Recording view, keypad table and sync doubles stand in for the screens and the
 * account, and ScriptedIrStore or the real IrCodeExchange answers the re-send. Device tests follow
 * the page's order: pmiSubstituirdispositivoClick asks the central to register a device, then
 * SubstituirDispositivos applies the announced type, address and version. IR tests spin the Qt
 * event loop until the runner emits finished, because answers arrive as queued calls or datagrams.
 */
#include "PagesFixture.h"

#include "app/Messages.h"
#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "lan/transfer/TransferEncoding.h"
#include "pages/ir/IrCodeExchange.h"
#include "pages/replacement/CentralReplacement.h"
#include "pages/replacement/DeviceReplacement.h"
#include "pages/replacement/ExchangeIrCodeStore.h"
#include "pages/replacement/IrCodeStore.h"
#include "pages/replacement/IrResendRunner.h"
#include "pages/replacement/KeypadTableSource.h"
#include "pages/replacement/RadioChannelReplacement.h"
#include "pages/replacement/ReplacementView.h"
#include "pages/replacement/TSubstituirIRBlaster.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Counts and keeps what the pages would show instead of drawing it; resendRunning decides what
// irResendRunning reports.
class RecordingReplacementView final : public ReplacementView
{
public:
    void showReplacementWait() override { ++waitShows; }
    void closeReplacementWait() override { ++waitCloses; }
    void showProgress(int max) override { progressMax = max; }
    void setProgress(int value) override { progress.append(value); }
    void closeProgress() override { ++progressCloses; }
    void showIrErrorList(const QList<IrResendItem> &items) override { errorList = items; }
    bool irResendRunning() const override { return resendRunning; }
    void startIrResend(Tiavs *blaster) override { resent = blaster; }

    int waitShows = 0;
    int waitCloses = 0;
    int progressMax = -1;
    QList<int> progress;
    int progressCloses = 0;
    QList<IrResendItem> errorList;
    bool resendRunning = false;
    Tiavs *resent = nullptr;
};

// The account's keypads as the service would answer them, or a failed download.
class FakeKeypadTable final : public KeypadTableSource
{
public:
    // Records which link id each download asks for. On success it replaces the central's keypad
    // list with the prepared keypads; on failure it leaves the list untouched.
    bool reloadKeypads(int ucl_id, TCentral *central) override
    {
        requests.append(ucl_id);
        if (!answer)
            return false;
        central->lkeypads.Clear();
        for (Tkeypad *keypad : keypads)
            central->lkeypads.Add(keypad);
        return true;
    }
    bool answer = true;
    QList<Tkeypad *> keypads;
    QList<int> requests;
};

// Uploads answered from a list (1 when it runs out), remembering each operation and id.
class ScriptedSync final : public SyncService
{
public:
    int call(const QString &operation, const QVariantList &args) override
    {
        // Keeps the operation together with arguments 0 and 6, so tests can tell which record went
        // up and in which order.
        calls.append(operation + u' ' + args.value(0).toString() + u' ' + args.value(6).toString());
        // Once the list is empty every upload answers 1; a scripted 0 fails that upload.
        return answers.isEmpty() ? 1 : answers.takeFirst();
    }
    QString Nome_Usuario() const override { return u"kivo"_s; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 2; }
    QList<int> answers;
    QStringList calls;
};

class ReplacementTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        MSG_ITENS_SUBSTITUIDOS_COM_SUCESSO = u"Itens substituídos"_s;
        MSG_ITENS_EXPORTADOS_COM_SUCESSO = u"Itens exportados"_s;
        MSG_REFERENCIAS_SUBSTITUIDAS_COM_SUCESSO = u"Referências substituídas"_s;
        MSG_DESEJA_SUBSTITUIR_BOX = u"Substituir a central"_s;
        MSG_DESEJA_SUBSTITUIR_PELO_BOX = u"pela central"_s;
        showroom()->IP = u"10.0.0.9"_s;
        session.current_central = showroom();
    }

    // Gives the same services with only the sync service swapped, for tests that script the
    // uploads.
    PageServices servicesWith(SyncService &sync)
    {
        PageServices s = services();
        return {s.session, s.link, s.ui, s.pacer, s.state, sync, {}};
    }

    // The device id is 100 plus mac, and load i has id 200+i, offset 20+i and range 200+i, so the
    // values in the tuning commands can be read off.
    TDispositivos *device(int tipo, int mac, int loads, const QString &versao = u"1"_s)
    {
        TDispositivos *d = db.addDevice(showroom());
        d->id = 100 + mac;
        d->tipo = tipo;
        d->mac = mac;
        d->versao = versao;
        d->user_central_local_id = 3;
        d->nome = u"Dispositivo"_s;
        for (int i = 0; i < loads; ++i) {
            TCargas *load = db.addLoad(d);
            load->id = 200 + i;
            load->mac = mac;
            load->nome = u"Carga "_s + QString::number(i + 1);
            load->offset = 20 + i;
            load->range = 200 + i;
            load->dimming_speed = 3;
        }
        return d;
    }

    Tkeypad *keypad(int mac)
    {
        Tkeypad *k = db.create<Tkeypad>();
        k->id = 300 + mac;
        k->mac = mac;
        k->nome = u"Keypad"_s;
        k->central_pai = showroom();
        return k;
    }

    RecordingReplacementView view;
    FakeKeypadTable keypads;
    ScriptedSync scripted;
};

TEST_F(ReplacementTest, KeypadDimmerMovesToTheNewAddressAndIsTunedAgain)
{
    TDispositivos *old = device(2, 9, 2);
    keypads.keypads = {keypad(9), keypad(12)};
    DeviceReplacement r(services(), view, keypads);
    // The click puts the link in replacement mode, asks the central to register a device and shows
    // the wait.
    r.pmiSubstituirdispositivoClick(old);
    EXPECT_TRUE(link.replacement);
    EXPECT_EQ(link.commands, QStringList{u"REGISTER DEVICE@10.0.0.9"_s});
    EXPECT_EQ(view.waitShows, 1);

    link.commands.clear();
    // The announced device is type 2 at address 17, version 3. Every load takes the new mac, and "
    // 17" is added to its name.
    ASSERT_TRUE(r.SubstituirDispositivos(2, 17, 3));
    EXPECT_EQ(old->mac, 17);
    EXPECT_EQ(old->versao, u"3"_s);
    EXPECT_TRUE(old->modificado);
    EXPECT_EQ(old->lcargas.Items(0)->nome, u"Carga 1 17"_s);
    EXPECT_EQ(old->lcargas.Items(1)->nome, u"Carga 2 17"_s);
    EXPECT_EQ(old->lcargas.Items(1)->mac, 17);
    // The keypad table of the device's link was downloaded; only its keypad moved.
    EXPECT_EQ(keypads.requests, QList<int>{3});
    EXPECT_EQ(keypads.keypads.at(0)->mac, 17);
    EXPECT_EQ(keypads.keypads.at(0)->nome, u"Keypad 17"_s);
    EXPECT_TRUE(keypads.keypads.at(0)->modificado);
    EXPECT_EQ(keypads.keypads.at(1)->mac, 12);
    // The fine tune carries offsets 20 and 21, the range carries 200 and 201, and the fade carries
    // dimming_speed 3. Each command is followed by a 150 ms wait.
    EXPECT_EQ(link.commands,
              QStringList({u"FINE TUNE MAC%17 ID%2 CHAN%1 = %20 CHAN%2 = %21 SET%0@10.0.0.9"_s,
                           u"SET DIMMER RANGE MAC%17 ID%2 CHAN%1 = %200 CHAN%2 = %201@10.0.0.9"_s,
                           u"SET DIMMER FADE%3 MAC%17 ID%2@10.0.0.9"_s}));
    EXPECT_EQ(pacer.waits(), QList<int>({150, 150, 150}));
    EXPECT_EQ(view.waitCloses, 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Itens substituídos"_s);
    // One registration replaces one device.
    EXPECT_FALSE(r.SubstituirDispositivos(2, 18, 3));
}

TEST_F(ReplacementTest, ProceduresByTheReplacedType)
{
    struct Case
    {
        const char *what;
        int tipo;
        int loads;
        QStringList commandsAfterRegistration;
        bool replaced;
    };
    const Case cases[] = {
        {"micro-module 24 is tuned with its own type",
         24,
         2,
         {u"FINE TUNE MAC%17 ID%24 CHAN%1 = %20 CHAN%2 = %21 SET%0@10.0.0.9"_s,
          u"SET DIMMER RANGE MAC%17 ID%24 CHAN%1 = %200 CHAN%2 = %201@10.0.0.9"_s,
          u"SET DIMMER FADE%3 MAC%17 ID%24@10.0.0.9"_s},
         true},
        {"type 32 moves without tuning", 32, 2, {}, true},
        {"a keypad dimmer with one load is not tuned", 2, 1, {}, true},
        {"any other type is refused before anything is asked", 1, 1, {}, false},
    };
    // Each case uses a new address (21, 22, ...), so a refused replacement can be seen leaving
    // that address in place.
    int mac = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        link.commands.clear();
        ui.messages.clear();
        TDispositivos *old = device(c.tipo, ++mac, c.loads);
        DeviceReplacement r(services(), view, keypads);
        r.pmiSubstituirdispositivoClick(old);
        link.commands.clear();
        // The announced type 99 differs from every case, yet the tuning commands carry the
        // device's own tipo (ID%24).
        EXPECT_EQ(r.SubstituirDispositivos(99, 17, 1), c.replaced);
        EXPECT_EQ(link.commands, c.commandsAfterRegistration);
        EXPECT_EQ(old->mac, c.replaced ? 17 : mac);
        EXPECT_EQ(old->lcargas.Items(0)->mac, c.replaced ? 17 : mac);
    }
}

TEST_F(ReplacementTest, FailedKeypadDownloadStopsAfterTheAddressChange)
{
    SISTEMA_MENSAGEM_ERRO_SYNC = u"Erro de sincronismo"_s;
    TDispositivos *old = device(2, 9, 2);
    keypads.answer = false;
    DeviceReplacement r(services(), view, keypads);
    r.pmiSubstituirdispositivoClick(old);
    link.commands.clear();
    // The address has already changed when the keypad download fails; no tuning is sent and one
    // error message shows.
    EXPECT_FALSE(r.SubstituirDispositivos(2, 17, 1));
    EXPECT_EQ(old->mac, 17);
    EXPECT_TRUE(link.commands.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Error);
}

// The demo seed's main house, downloaded as the configuration transfer does: replacing its
// keypad dimmer (address 11) reloads the keypads from the account, and the access interface
// beside it must come back with its two user codes, or the next transfer clears them.
TEST_F(ReplacementTest, KeypadReloadKeepsTheAccessInterfaceUserCodes)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    TCentral *casa = db.addCentral();
    casa->id = 1;
    casa->IP = u"10.0.0.10"_s;
    // A separate SOAP client reads the account service's WSDL and downloads central 1 of the seed,
    // the way the configuration transfer does.
    SoapClient client(std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(5000))));
    client.setWsdlLocation(account->endpoint() + u"?wsdl"_s);
    CentralDownload downloads(client, session.login, ui, {});
    ASSERT_TRUE(downloads.makeCentral(1, casa));
    const auto accessInterface = [casa]() -> Tkeypad * {
        for (Tkeypad *keypad : casa->lkeypads) {
            if (keypad->tipo == 12)
                return keypad;
        }
        return nullptr;
    };
    ASSERT_TRUE(accessInterface());
    ASSERT_EQ(accessInterface()->lsenhakeys.Count(), 2);
    TDispositivos *dimmer = nullptr;
    for (TDispositivos *device : casa->ldispositivos) {
        if (device->mac == 11)
            dimmer = device;
    }
    ASSERT_TRUE(dimmer);

    // ServiceKeypadTable reloads the keypads from the simulator instead of from a fake.
    ServiceKeypadTable table(client);
    DeviceReplacement r(services(), view, table);
    r.pmiSubstituirdispositivoClick(dimmer);
    ASSERT_TRUE(r.SubstituirDispositivos(2, 17, 1));
    ASSERT_EQ(casa->lkeypads.Count(), 2);
    EXPECT_EQ(casa->lkeypads.Items(0)->mac, 17);
    Tkeypad *access = accessInterface();
    ASSERT_TRUE(access);
    ASSERT_EQ(access->lsenhakeys.Count(), 2);
    // Each reloaded user code points back at its keypad.
    EXPECT_EQ(access->lsenhakeys.Items(0)->keypad_pai, access);

    // What the transfer writes for it: its configuration, the clearing and both codes.
    EXPECT_EQ(TransferEncoding::send_interface_acesso(*casa).size(), 4);
    QStringList inputs;
    for (const TransferMessage &message : TransferEncoding::send_input(*casa))
        inputs.append(message.text);
    EXPECT_TRUE(inputs.contains(u"CONFIG INPUT: MAC%13 ID%12 QTDCHAN%2"_s))
        << inputs.join(u'|').toStdString();
}

TEST_F(ReplacementTest, IrBlasterIsClearedAndItsCodesResent)
{
    TDispositivos *old = device(4, 7, 0, u"2"_s);
    Tiavs *blaster = db.addIrBlaster(showroom());
    blaster->id = 60;
    blaster->mac = 7;
    DeviceReplacement r(services(), view, keypads);
    r.pmiSubstituirdispositivoClick(old);
    link.commands.clear();
    ASSERT_TRUE(r.SubstituirDispositivos(4, 33, 2));
    // The blaster with the replaced device's mac moves to the new address and becomes current. Its
    // codes are cleared with one DELETE ALL IR, followed by two 1000 ms waits, and the re-send
    // starts through the view.
    EXPECT_EQ(blaster->mac, 33);
    EXPECT_TRUE(blaster->modificado);
    EXPECT_EQ(session.current_iav, blaster);
    EXPECT_EQ(link.commands, QStringList{u"DELETE ALL IR MAC%33 ID%4@10.0.0.9"_s});
    EXPECT_EQ(pacer.waits(), QList<int>({1000, 1000}));
    EXPECT_EQ(view.resent, blaster);
}

// While one blaster's codes are still being sent again, a second blaster replacement
// would delete that blaster's codes and send none: it is refused before anything is sent.
TEST_F(ReplacementTest, SecondIrBlasterReplacementIsRefusedWhileAReSendRuns)
{
    MSG_REENVIO_IR_EM_ANDAMENTO = u"Reenvio IR em andamento"_s;
    TDispositivos *old = device(4, 7, 0, u"2"_s);
    Tiavs *blaster = db.addIrBlaster(showroom());
    blaster->mac = 7;
    // The view reports a re-send that is still running.
    view.resendRunning = true;
    DeviceReplacement r(services(), view, keypads);
    r.pmiSubstituirdispositivoClick(old);
    EXPECT_TRUE(link.commands.isEmpty());
    EXPECT_FALSE(link.replacement);
    EXPECT_EQ(view.waitShows, 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Reenvio IR em andamento"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Warning);
    EXPECT_FALSE(r.SubstituirDispositivos(4, 33, 2));
    EXPECT_EQ(blaster->mac, 7);
    EXPECT_EQ(view.resent, nullptr);

    // Other devices may still be replaced meanwhile.
    r.pmiSubstituirdispositivoClick(device(2, 9, 2));
    EXPECT_EQ(link.commands, QStringList{u"REGISTER DEVICE@10.0.0.9"_s});
}

TEST_F(ReplacementTest, APlugIsRefusedAndAWaitThatTimesOutSaysSo)
{
    MSG_SUBSTITUICAO_NAO_SUPORTADA = u"Não pode ser substituído"_s;
    MSG_NENHUM_DISPOSITIVO_ANUNCIADO = u"Nenhum dispositivo em %1 s"_s;
    DeviceReplacement r(services(), view, keypads);

    // A plug has no replacement procedure: nothing is asked of the central, no wait.
    TDispositivos *plug = device(1, 8, 1);
    // A plug (tipo 1) is refused before the link enters replacement mode.
    r.pmiSubstituirdispositivoClick(plug);
    EXPECT_TRUE(link.commands.isEmpty());
    EXPECT_FALSE(link.replacement);
    EXPECT_EQ(view.waitShows, 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Não pode ser substituído"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Warning);

    // A keypad dimmer whose new device never announces itself: the time-out is told, a
    // cancelled wait is not.
    ui.messages.clear();
    r.pmiSubstituirdispositivoClick(device(2, 9, 2));
    // waitEnded(true) reports a time-out, with 20 s filled into the message, and clears target().
    r.waitEnded(true);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Nenhum dispositivo em 20 s"_s);
    EXPECT_EQ(r.target(), nullptr);
    r.pmiSubstituirdispositivoClick(device(2, 10, 2));
    // A cancelled wait shows nothing and leaves no device to replace, so a later
    // SubstituirDispositivos fails.
    r.waitEnded(false);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(r.SubstituirDispositivos(2, 33, 1));
}

TEST_F(ReplacementTest, CentralChooserNeverListsTheReplacedCentral)
{
    TCentral *other = db.addCentral();
    other->id = 8;
    other->mac = u"00-1A-2B-3C-4D-99"_s;
    other->nome = u"Nova"_s;
    TCentral *deleted = db.addCentral();
    deleted->id = -9;
    deleted->mac = u"00-1A-2B-3C-4D-98"_s;
    TCentral *sameMac = db.addCentral();
    sameMac->id = 10;
    sameMac->mac = showroom()->mac;
    CentralReplacement r(services(), showroom(), {});
    // Left out: a central with a negative id (pending deletion) and a central with the replaced
    // central's mac.
    EXPECT_EQ(r.candidates(), QList<TCentral *>{other});
    EXPECT_EQ(CentralReplacement::lineFor(other), u"Nova - 00-1A-2B-3C-4D-99"_s);
    EXPECT_EQ(r.question(other), u"Substituir a central Showroom Kivo pela central Nova ?"_s);
}

TEST_F(ReplacementTest, CentralReplacementTakesTheIdentityAndUploadsBoth)
{
    TCentral *other = db.addCentral();
    other->id = 8;
    other->mac = u"00-1A-2B-3C-4D-99"_s;
    other->versao_firmware = u"V2.10"_s;
    int discoveries = 0;
    CentralReplacement r(servicesWith(scripted), showroom(), [&] { ++discoveries; });

    // Answering No to the confirmation leaves the mac unchanged and uploads nothing.
    ui.setNextAnswer(MessageAnswer::No);
    EXPECT_FALSE(r.substituir(other));
    EXPECT_EQ(showroom()->mac, u"00-1A-2B-3C-4D-7A"_s);
    EXPECT_TRUE(scripted.calls.isEmpty());

    ui.messages.clear();
    ASSERT_TRUE(r.substituir(other));
    EXPECT_EQ(showroom()->mac, u"00-1A-2B-3C-4D-99"_s);
    EXPECT_EQ(showroom()->versao_firmware, u"V2.10"_s);
    // The record that stays goes up before the deletion.
    ASSERT_GE(scripted.calls.size(), 2);
    // The central that stays (id 3) is uploaded before the other (id 8), which then leaves the
    // list.
    EXPECT_EQ(scripted.calls.at(0), u"sync_central 3 2"_s);
    EXPECT_EQ(scripted.calls.at(1), u"sync_central 8 3"_s);
    EXPECT_EQ(db.lcentrais.IndexOf(other), -1);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Question);
    EXPECT_EQ(ui.messages.at(1).text, u"Referências substituídas"_s);
    // The discovery callback runs only when the page is closed with fechar.
    EXPECT_EQ(discoveries, 0);
    r.fechar();
    EXPECT_EQ(discoveries, 1);
}

TEST_F(ReplacementTest, CentralReplacementFailingBetweenUploadsKeepsBothRecords)
{
    TCentral *other = db.addCentral();
    other->id = 8;
    other->mac = u"00-1A-2B-3C-4D-99"_s;
    // The first upload succeeds and the second answers 0. The other central stays in the list as a
    // pending deletion (id negated, modificado set), and the sync error shows.
    scripted.answers = {1, 0};
    CentralReplacement r(servicesWith(scripted), showroom(), {});
    EXPECT_FALSE(r.substituir(other));
    EXPECT_EQ(ui.messages.last().text, u"Erro de sincronismo"_s);
    // The deletion stays pending for the next sweep.
    EXPECT_EQ(other->id, -8);
    EXPECT_TRUE(other->modificado);
    EXPECT_NE(db.lcentrais.IndexOf(other), -1);
}

TEST_F(ReplacementTest, SairChangesNothingButDiscovers)
{
    int discoveries = 0;
    CentralReplacement r(servicesWith(scripted), showroom(), [&] { ++discoveries; });
    r.fechar();
    EXPECT_EQ(discoveries, 1);
    EXPECT_EQ(showroom()->mac, u"00-1A-2B-3C-4D-7A"_s);
    EXPECT_FALSE(showroom()->modificado);
    EXPECT_TRUE(scripted.calls.isEmpty());
}

TEST_F(ReplacementTest, RadioChannelWizardSendsUnpairTestAndPairWithoutChangingTheRecord)
{
    TDispositivos *transmitter = device(10, 1, 0);
    TCargas *channel = db.addLoad(transmitter);
    channel->id = 77;
    channel->canal = 6;
    channel->nome = u"Cortina 6"_s;
    channel->tipo_equipamento_mvx = 1;
    RadioChannelReplacement r(services(), channel);
    r.unpairOk();
    r.runMovementTest();
    r.pairOk();
    // Re-pairing sends MVXMOTOR for channel 6 before and after the three-step movement test, with
    // waits of 1500, 1500 and 500 ms. The record's id and modified flag stay as they were.
    EXPECT_EQ(link.commands, QStringList({u"MVXMOTOR MAC%6 @10.0.0.9"_s,
                                          u"MVXTEST ID%10 MAC%1 CHAN%6 = %250 @10.0.0.9"_s,
                                          u"MVXTEST ID%10 MAC%1 CHAN%6 = %252 @10.0.0.9"_s,
                                          u"MVXTEST ID%10 MAC%1 CHAN%6 = %251 @10.0.0.9"_s,
                                          u"MVXMOTOR MAC%6 @10.0.0.9"_s}));
    EXPECT_EQ(pacer.waits(), QList<int>({1500, 1500, 500}));
    EXPECT_EQ(channel->id, 77);
    EXPECT_FALSE(channel->modificado);
}

// The central's side of the IR store: each code's text decides its answer, given back
// later from the event loop like a datagram would be, after the store command went out.
class ScriptedIrStore final : public IrCodeStore
{
public:
    // An "invalid" code fails before anything is sent (nullopt). Every other code reports its
    // store command as sent. A "silent" code then never answers, so the runner times out;
    // "refused" answers 2, and anything else answers 1.
    std::optional<int> store(Tiavsirs *code) override
    {
        stored.append(code->nome);
        if (code->codigo == u"invalid"_s)
            return std::nullopt;
        runner->storeSent();
        if (code->codigo == u"silent"_s)
            return 0;
        const int answer = code->codigo == u"refused"_s ? 2 : 1;
        // The answer is queued, so it arrives only after store has returned and the runner is
        // waiting.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this, answer] { runner->respostaIR(answer); },
            Qt::QueuedConnection);
        return 0;
    }
    IrResendRunner *runner = nullptr;
    QStringList stored;
};

class IrResendTest : public ReplacementTest
{
protected:
    // Builds one blaster (id 60, mac 33) with one channel named "TV"; code i gets key i+1 and the
    // name "Botão i+1".
    Tiavs *blasterWith(const QStringList &codes)
    {
        Tiavs *blaster = db.addIrBlaster(showroom());
        blaster->id = 60;
        blaster->mac = 33;
        Tiavscanais *canal = db.create<Tiavscanais>();
        canal->id = 61;
        canal->nome = u"TV"_s;
        canal->iav_pai = blaster;
        blaster->liavscanais.Add(canal);
        for (int i = 0; i < codes.size(); ++i) {
            Tiavsirs *code = db.create<Tiavsirs>();
            code->id = 70 + i;
            code->nome = u"Botão "_s + QString::number(i + 1);
            code->codigo = codes.at(i);
            code->key = i + 1;
            code->iav_canal = canal;
            canal->liavsirs.Add(code);
        }
        return blaster;
    }

    void run(Tiavs *blaster)
    {
        IrResendRunner runner(services(), view, store, pacer);
        // The store calls back into the runner, so it gets the runner's address once the runner
        // exists.
        store.runner = &runner;
        // A 50 ms answer timeout keeps the three attempts of a silent code short.
        runner.answerTimeoutMs = 50;
        runner.logFolder = logs.path();
        bool finished = false;
        QObject::connect(&runner, &IrResendRunner::finished, [&] { finished = true; });
        ASSERT_TRUE(runner.start(blaster));
        EXPECT_FALSE(runner.start(blaster)); // one worker at a time
        const QDeadlineTimer deadline(20000);
        // Answers come as queued calls, so the event loop is spun until finished, for at most 20
        // s.
        while (!finished && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(finished);
        log = runner.lastLog;
        logFile = runner.lastLogFile;
    }

    ScriptedIrStore store;
    QTemporaryDir logs;
    QStringList log;
    QString logFile;
};

TEST_F(IrResendTest, EveryCodeAnsweredOkEndsWithTheSuccessMessage)
{
    QStringList codes;
    for (int i = 0; i < 10; ++i)
        codes.append(u"ok"_s);
    run(blasterWith(codes));
    EXPECT_EQ(store.stored.size(), 10);
    EXPECT_EQ(view.progressMax, 10);
    EXPECT_EQ(view.progress.last(), 10);
    EXPECT_EQ(view.progressCloses, 1);
    EXPECT_TRUE(view.errorList.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Itens exportados"_s);
    // The pacer records one 1000 ms wait per code.
    EXPECT_EQ(pacer.waits(), QList<int>(10, 1000));
}

TEST_F(IrResendTest, FailingCodesAreTriedThreeTimesAndListed)
{
    run(blasterWith({u"ok"_s, u"invalid"_s, u"refused"_s, u"silent"_s}));
    // The ok code is stored once. The invalid, refused and silent codes each fail all three
    // attempts, so each appears three times.
    EXPECT_EQ(store.stored,
              QStringList({u"Botão 1"_s, u"Botão 2"_s, u"Botão 2"_s, u"Botão 2"_s, u"Botão 3"_s,
                           u"Botão 3"_s, u"Botão 3"_s, u"Botão 4"_s, u"Botão 4"_s, u"Botão 4"_s}));
    ASSERT_EQ(view.errorList.size(), 3);
    EXPECT_EQ(view.errorList.at(0).nome, u"Botão 2"_s);
    EXPECT_EQ(view.errorList.at(0).canal, u"TV"_s);
    EXPECT_EQ(view.errorList.at(2).nome, u"Botão 4"_s);
    EXPECT_TRUE(ui.messages.isEmpty());
    // Progress reaches only 1, the one code that went through.
    EXPECT_EQ(view.progress, QList<int>{1});

    EXPECT_TRUE(log.at(1).startsWith(u"Created in:"_s));
    EXPECT_TRUE(log.at(1).endsWith(u" - By:kivo"_s));
    EXPECT_TRUE(log.at(3).startsWith(u"Item:2 - Name:Botão 2 - "_s));
    EXPECT_TRUE(log.at(3).endsWith(u" - Resend:1"_s));
    EXPECT_TRUE(log.at(5).endsWith(u" - Resend:3"_s));
    EXPECT_EQ(log.at(6), u"Item doesnt sent"_s);
    EXPECT_EQ(log.filter(u"Item doesnt sent"_s).size(), 3);
    // The log ends with the codes that were not sent, listed by channel and button name.
    EXPECT_EQ(log.mid(log.size() - 6), QStringList({u""_s, u"List Dont sent:"_s, u""_s,
                                                    u"Channel name: TV - Button name: Botão 2"_s,
                                                    u"Channel name: TV - Button name: Botão 3"_s,
                                                    u"Channel name: TV - Button name: Botão 4"_s}));
    ASSERT_TRUE(logFile.startsWith(logs.path() + u"/exportIR_"_s));
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The file holds the same lines, each ending in a newline.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), log.join(u'\n') + u'\n');
}

// Runs each timed step of the IR exchange on a real timer an eighth as long, so that a
// long code still takes longer to go out than the worker's wait for one answer.
class FastTimerPacer final : public Pacer
{
public:
    // A blocking wait fails the test, because the exchange is expected to use only later().
    void wait(int) override { ADD_FAILURE() << "the IR exchange never blocks"; }
    void later(int ms, std::function<void()> fn) override
    {
        // Example: a 200 ms datagram spacing becomes 25 ms.
        QTimer::singleShot(ms / 8, QCoreApplication::instance(), std::move(fn));
    }
};

// The re-send through the real IR exchange, whose steps `steps` times; the central
// answers each store command with OK as soon as it arrives.
class IrResendExchangeTest : public IrResendTest
{
protected:
    void runThroughExchange(Tiavs *blaster, Pacer &steps)
    {
        const PageServices base = services();
        // Only the pacer differs from the fixture's services, so the exchange's timed steps go
        // through steps.
        PageServices s{base.session, base.link, base.ui, steps, base.state, base.sync, base.trace};
        IrCodeExchange exchange(s);
        IrResendRunner *runner = nullptr;
        // The store's callbacks reach the runner through a pointer that is filled in once the
        // runner is built.
        ExchangeIrCodeStore exchangeStore(
            exchange, [&runner](int r) { runner->respostaIR(r); },
            [&runner] { runner->storeSent(); });
        IrResendRunner resend(s, view, exchangeStore, pacer);
        runner = &resend;
        resend.answerTimeoutMs = 500;
        resend.logFolder = logs.path();
        bool finished = false;
        QObject::connect(&resend, &IrResendRunner::finished, [&] { finished = true; });
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(resend.start(blaster));
        qsizetype seen = 0;
        const QDeadlineTimer deadline(20000);
        while (!finished && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // Each new datagram that starts like the store command is answered with 1 at once,
            // playing a central that answers immediately.
            for (; seen < link.datagrams.size(); ++seen) {
                if (link.datagrams.at(seen).first.startsWith("\x0B\x52"))
                    emit link.irStoreAnswered(1);
            }
        }
        ASSERT_TRUE(finished);
        elapsedMs = clock.elapsed();
    }

    qint64 elapsedMs = 0;
};

// A code of 400 burst pairs goes out in 26 data datagrams 200 ms apart before its store
// command. The worker waits for the answer from the store command on, so a central that
// answers at once has the code migrated on the first attempt, on the code's own blaster
// although the user has meanwhile opened another central, blaster and code.
TEST_F(IrResendExchangeTest, LongCodeMigratesOnItsOwnBlasterWhenTheCentralAnswersAtOnce)
{
    // The test counts the 800 words after the first four as 400 burst pairs.
    QStringList words{u"0000"_s, u"006D"_s, u"0190"_s, u"0000"_s};
    for (int i = 0; i < 800; ++i)
        words.append(u"0015"_s);
    Tiavs *blaster = blasterWith({words.join(u' ')});
    TCentral *other = db.addCentral();
    other->IP = u"10.0.0.77"_s;
    // Meanwhile the user has moved to another central, blaster and code; the re-send must neither
    // use them nor change them.
    session.current_central = other;
    session.current_iav = db.addIrBlaster(other);
    session.current_iav->mac = 40;
    Tiavsirs *browsing = db.create<Tiavsirs>();
    session.current_ir = browsing;

    FastTimerPacer timers;
    ASSERT_NO_FATAL_FAILURE(runThroughExchange(blaster, timers));
    EXPECT_TRUE(view.errorList.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.at(0).text, u"Itens exportados"_s);
    // One attempt: the data datagrams and the store command (key 1, blaster 33), all to
    // the blaster's own central.
    ASSERT_EQ(link.datagrams.size(), 27);
    for (const auto &[bytes, ip] : std::as_const(link.datagrams))
        EXPECT_EQ(ip, u"10.0.0.9"_s);
    EXPECT_EQ(link.datagrams.last().first, QByteArray("\x0B\x52\x01\x21\x00", 5));
    EXPECT_EQ(session.current_ir, browsing);
}

// No store command follows a datagram that could not be sent: the attempt fails at once
// instead of waiting for a store command or an answer that cannot come.
TEST_F(IrResendExchangeTest, CodeThatCannotBeSentFailsEachAttemptAtOnce)
{
    Tiavs *blaster = blasterWith({u"0000 006D 0000 0001 0015 01FF"_s});
    // Every datagram send fails.
    link.datagramsFail = true;
    ASSERT_NO_FATAL_FAILURE(runThroughExchange(blaster, pacer));
    ASSERT_EQ(view.errorList.size(), 1);
    EXPECT_EQ(view.errorList.at(0).nome, u"Botão 1"_s);
    // Three attempts, each stopped at its first data datagram, none waiting for an answer.
    EXPECT_EQ(link.datagrams.size(), 3);
    // Finishing under 500 ms, the answer timeout, shows that no attempt waited for an answer.
    EXPECT_LT(elapsedMs, 500);
}

TEST(IrResendStamp, DropsCharactersAFileNameCannotHold)
{
    // Drops the slashes, spaces and colons from a date and time, and the backslash, *, ?, ", < and
    // > from other text.
    EXPECT_EQ(TSubstituirIRBlaster::stampFor(u"13/12/2026 07:24:33"_s), u"13122026072433"_s);
    EXPECT_EQ(TSubstituirIRBlaster::stampFor(u"a\\b*c?d\"e<f>g"_s), u"abcdefg"_s);
}

} // namespace
