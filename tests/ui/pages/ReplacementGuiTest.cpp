#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "model/SyncService.h"
#include "pages/frame/MainPages.h"
#include "tests/support/RecordingCentralLink.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "tests/ui/MessageShot.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/CortinasPage.h"
#include "ui/pages/DeviceReplacementUi.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/IrsPage.h"
#include "ui/pages/Tconfirmboxkeypadfrm.h"
#include "ui/pages/Tconfirmirdbnew.h"
#include "ui/pages/TfrmEscolherCentralASubstituir.h"
#include "ui/pages/TfrmListaErrosSubstituicao.h"
#include "ui/pages/TfrmWizardSubstituicaoMVX.h"
#include "ui/pages/Twaitdevices.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The keypad dimmer dialog and the replacement dialogs of the assembled program.
class ReplacementGuiTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        state.VersaoFull = true;
        // Each catalogue entry carries the offset and range a load takes when that kind is chosen:
        // the keypad test expects offset 20 after picking the LED entry.
        dimmers = {{1, u"LED dimerizável"_s, 20, 200}, {2, u"Halógena"_s, 10, 240}};
        // No test here reads a web answer, so every request gets a 500 with a body nothing looks
        // at.
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        window->resize(1024, 700);
        db = &program->session().newDatabase({2, 0});
        central = db->addCentral();
        // Index 3 and the loopback IP are the values the replacement pages address the central
        // with; making it current lets the pages act on it.
        central->id = 3;
        central->indice = 3;
        central->nome = u"Showroom"_s;
        central->mac = u"00-1A-2B-3C-4D-7A"_s;
        central->ativo = true;
        central->IP = u"127.0.0.1"_s;
        program->session().current_central = central;
        window->show();
    }

    void screenshot(QWidget *w, const QString &name)
    {
        // mkpath also succeeds when the folder exists, so every call may create it; the save
        // result is not checked, so a failed picture never fails a test.
        const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
        QDir().mkpath(folder);
        w->grab().save(folder + u"/"_s + name + u".png"_s);
    }

    // Runs act once the dialog that find answers is shown (dialogs run their own loops).
    void whenShown(std::function<QWidget *()> find, std::function<void()> act)
    {
        // Polls every 10 ms on the window's thread, so the callback also runs inside a dialog's
        // own loop. Until find returns a visible dialog it re-arms itself, capturing find and act
        // by value so they outlive this call; a dialog that never appears keeps it polling for as
        // long as the window lives.
        QTimer::singleShot(10, window, [this, find, act] {
            QWidget *dialog = find();
            if (dialog && dialog->isVisible())
                act();
            else
                whenShown(find, act);
        });
    }

    // Pointers into the session's database built by SetUp.
    TBancoDados *db = nullptr;
    TCentral *central = nullptr;
};

TEST_F(ReplacementGuiTest, KeypadDimmerDialogShowsTheLoadsAndSaves)
{
    // ClearMessages runs on scope exit, so the two texts changed below are reset even when a check
    // returns early.
    const auto untranslate = qScopeGuard([] { ClearMessages(); });
    // Short known formats let the expected combo text and message be written out, e.g. offset 30
    // and range 180 give "Atual: 30/180".
    MSG_DIMMER_VALORES_ATUAIS = u"Atual: %1/%2"_s;
    MSG_CARGA_DIMMER_SEM_TIPO = u"Escolha o tipo da carga %1"_s;
    TDispositivos *keypad = db->addDevice(central);
    keypad->tipo = 2;
    keypad->mac = 5;
    keypad->nome = u"Keypad sala"_s;
    // The first load on a kind of the catalogue, the second on values of no kind.
    for (int i = 0; i < 2; ++i) {
        TCargas *load = db->addLoad(keypad);
        // Load 1 gets 10/240, equal to the Halógena entry; load 2 gets 30/180, which matches no
        // entry of the catalogue.
        load->offset = i == 0 ? 10 : 30;
        load->range = i == 0 ? 240 : 180;
        load->dimming_speed = 2;
    }
    bool checked = false;
    whenShown([this] { return window->findChild<Tconfirmboxkeypadfrm *>(); },
              [&, this] {
                  auto *dialog = window->findChild<Tconfirmboxkeypadfrm *>();
                  // Load 1 offers three entries and shows Halógena; load 2 offers one more, built
                  // from MSG_DIMMER_VALORES_ATUAIS, because its values match no kind.
                  EXPECT_EQ(dialog->cbbCarga1->count(), 3);
                  EXPECT_EQ(dialog->cbbCarga1->currentText(), u"Halógena"_s);
                  EXPECT_EQ(dialog->cbbCarga2->count(), 4);
                  EXPECT_EQ(dialog->cbbCarga2->currentText(), u"Atual: 30/180"_s);
                  EXPECT_EQ(dialog->cbbVelocidadeDimmerizacao->currentIndex(), 1);
                  screenshot(dialog, u"keypad_dimmer_dialog"_s);
                  // A load on the entry for no kind is refused, with a message.
                  dialog->cbbCarga1->setCurrentIndex(1);
                  // Index 0 is the entry for no kind, so the save stops with the message naming
                  // load 2 and lblInformacao stays hidden.
                  dialog->cbbCarga2->setCurrentIndex(0);
                  dialog->btnSalvar->click();
                  EXPECT_EQ(messages, QStringList{u"Escolha o tipo da carga 2"_s});
                  EXPECT_TRUE(dialog->lblInformacao->isHidden());
                  // Index 3 is load 2's own current-values entry, so this save keeps 30/180 for it
                  // while load 1 takes the LED kind.
                  dialog->cbbCarga2->setCurrentIndex(3);
                  dialog->btnSalvar->click();
                  EXPECT_FALSE(dialog->lblInformacao->isHidden());
                  screenshot(dialog, u"keypad_dimmer_dialog_saved"_s);
                  // Switching translations relabels the buttons at once; the save button is
                  // checked against its Chinese caption.
                  dialog->SetTranslations(2052);
                  EXPECT_EQ(dialog->btnSalvar->text(), u"保存并测试"_s);
                  // Set before leaving, so a callback that never ran shows up as the
                  // EXPECT_TRUE(checked) failure below.
                  checked = true;
                  dialog->btnSair->click();
              });
    // Returns only after btnSair has closed the dialog inside the callback above.
    program->dispositivosPage().workflow().ScrollBoxDispositivosItensOnClick(keypad);
    EXPECT_TRUE(checked);
    // Only load 1 changed: it took LED's offset 20 and is flagged modified, while load 2 kept
    // 30/180.
    EXPECT_EQ(keypad->lcargas.Items(0)->offset, 20);
    EXPECT_TRUE(keypad->lcargas.Items(0)->modificado);
    EXPECT_EQ(keypad->lcargas.Items(1)->offset, 30);
    EXPECT_EQ(keypad->lcargas.Items(1)->range, 180);
}

struct NoUploads : SyncService
{
    // Every upload reports 0 and the user data is empty, so the dialog can be built without an
    // account service.
    int call(const QString &, const QVariantList &) override { return 0; }
    QString Nome_Usuario() const override { return {}; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 0; }
};

// Leaving the keypad dimmer dialog right after a save destroys it with its message timer:
// the timer's last "off" goes out as it closes.
TEST(KeypadDimmerDialog, LeavingBeforeTheMessageTimerStillSendsItsLastCommand)
{
    Session session;
    TBancoDados &db = session.newDatabase({2, 0});
    TCentral *central = db.addCentral();
    central->indice = 3;
    central->IP = u"10.0.0.9"_s;
    TDispositivos *keypad = db.addDevice(central);
    keypad->tipo = 2;
    keypad->mac = 5;
    for (int i = 0; i < 2; ++i) {
        TCargas *load = db.addLoad(keypad);
        load->offset = 20;
        load->range = 200;
    }
    RecordingCentralLink link;
    RecordingUserInteraction ui;
    VirtualPacer pacer;
    RunState state;
    NoUploads sync;
    // Built directly with its own recording link, so every command the dialog sends can be
    // counted. The single catalogue entry equals both loads' 20/200.
    Tconfirmboxkeypadfrm dialog({session, link, ui, pacer, state, sync, {}},
                                {{1, u"LED"_s, 20, 200}}, keypad);
    dialog.show();
    dialog.btnSalvar->click();
    // The save has started the message timer, and the dialog is left while it is still running.
    EXPECT_TRUE(dialog.tmrMensagem->isActive());
    dialog.btnSair->click();

    // The central's index 3, the keypad's MAC 5 and both channels set to 0, sent to the central's
    // IP.
    const QString off = u"CENTRAL%3 SEND ID%2 MAC%5 CHAN%1 = %0 CHAN%2 = %0@10.0.0.9"_s;
    // On failure, every recorded command is printed, one per line.
    EXPECT_EQ(link.commands.count(off), 3) << link.commands.join(u'\n').toStdString();
    EXPECT_EQ(link.commands.last(), off);
    EXPECT_FALSE(dialog.tmrMensagem->isActive());
}

TEST_F(ReplacementGuiTest, APlugIsRefusedAndAWaitWithoutAnnouncementSaysSo)
{
    // The program folder and brand images give the wait dialog its pictures; TranslateMessages(0)
    // loads the real texts, so the expectations name them by variable.
    setProgramFolder(TestPaths::programDir());
    state.brandImages = BrandImages(readStartupSettings().brandPictures);
    const auto untranslate = qScopeGuard([] { ClearMessages(); });
    ASSERT_TRUE(TranslateMessages(0));
    DispositivosPage &page = program->dispositivosPage();
    // Adds a device with id 100 + mac, marks it as the device to replace and fires the menu
    // action. For the plug this returns after the refusal message. For the keypad it returns with
    // the wait dialog created but not yet visible, hence the waitUntil.
    const auto replace = [&](int tipo, int mac) {
        TDispositivos *d = db->addDevice(central);
        d->id = 100 + mac;
        d->tipo = tipo;
        d->mac = mac;
        d->versao = u"1"_s;
        d->nome = u"Dispositivo "_s + QString::number(mac);
        page.workflow().objDispositivoSubstituicao = d;
        page.pmiSubstituirdispositivo->trigger();
    };
    const auto waitDialog = [this] { return window->findChild<Twaitdevices *>(); };

    // "Substituir dispositivo" on a plug: no procedure exists for it, so nothing is asked of
    // the central and the message says what to do instead.
    replace(1, 8);
    EXPECT_EQ(waitDialog(), nullptr);
    ASSERT_EQ(messages, QStringList{MSG_SUBSTITUICAO_NAO_SUPORTADA});
    saveMessageShot(window, messages.last(), QMessageBox::Warning, u"replace_plug_refused"_s);

    // A keypad dimmer whose new device never announces itself: the wait counts its
    // seconds, and its time-out ends with a message.
    replace(2, 9);
    Twaitdevices *dialog = waitDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    // The counter starts at 0 of 20 seconds.
    EXPECT_EQ(dialog->lblContagem->text(), MSG_TEMPO_ESPERA.arg(0).arg(20));
    screenshot(dialog, u"replace_device_wait"_s);
    // Restarting the time-out timer at 1 ms brings the time-out at once; it adds a second message
    // that names the 20 seconds.
    dialog->tmrTimeout->start(1);
    ASSERT_TRUE(waitUntil([this] { return messages.size() == 2; }));
    EXPECT_EQ(messages.last(), MSG_NENHUM_DISPOSITIVO_ANUNCIADO.arg(20));
}

TEST_F(ReplacementGuiTest, CentralChooserListsTheOtherCentrals)
{
    TCentral *other = db->addCentral();
    other->id = 8;
    other->nome = u"Central nova"_s;
    other->mac = u"00-1A-2B-3C-4D-99"_s;
    CentraisPage &centrais = program->centraisPage();
    EXPECT_TRUE(centrais.pmiSubstituircentral->isVisible());
    // The central to be replaced. The chooser lists every other central as "name - mac", so only
    // "Central nova" appears.
    centrais.workflow().central_update = central;
    bool checked = false;
    whenShown([this] { return window->findChild<TfrmEscolherCentralASubstituir *>(); },
              [&, this] {
                  auto *dialog = window->findChild<TfrmEscolherCentralASubstituir *>();
                  ASSERT_EQ(dialog->lstCentrais->count(), 1);
                  EXPECT_EQ(dialog->lstCentrais->item(0)->text(),
                            u"Central nova - 00-1A-2B-3C-4D-99"_s);
                  screenshot(dialog, u"replace_central_dialog"_s);
                  checked = true;
                  dialog->btnSair->click();
              });
    centrais.pmiSubstituircentral->trigger();
    EXPECT_TRUE(checked);
    // Leaving the chooser with btnSair replaces nothing: the current central keeps its MAC.
    EXPECT_EQ(central->mac, u"00-1A-2B-3C-4D-7A"_s);
}

TEST_F(ReplacementGuiTest, RadioChannelWizardGoesFromUnpairToPair)
{
    TDispositivos *transmitter = db->addDevice(central);
    transmitter->tipo = 10;
    transmitter->mac = 1;
    TCargas *channel = db->addLoad(transmitter);
    channel->canal = 4;
    channel->nome = u"Cortina 4"_s;
    channel->tipo_equipamento_mvx = 1;
    CortinasPage &cortinas = program->cortinasPage();
    // The channel to replace must be set before the menu handler runs, because the handler opens
    // the wizard for it.
    cortinas.objMVXSubstituicao = channel;
    QStringList pages;
    whenShown([&] { return cortinas.replacementWizard(); },
              [&, this] {
                  TfrmWizardSubstituicaoMVX *wizard = cortinas.replacementWizard();
                  // The page is recorded after each button, so the list shows the order unpair,
                  // test, pair.
                  pages << wizard->pgcWizard->currentWidget()->objectName();
                  screenshot(wizard, u"replace_radio_unpair"_s);
                  wizard->btnDesparearOK->click();
                  pages << wizard->pgcWizard->currentWidget()->objectName();
                  EXPECT_TRUE(wizard->btnTesteDireita->isVisible());
                  screenshot(wizard, u"replace_radio_test"_s);
                  wizard->btnTesteDireita->click();
                  pages << wizard->pgcWizard->currentWidget()->objectName();
                  screenshot(wizard, u"replace_radio_pair"_s);
                  wizard->btnReconhecerOK->click();
              });
    cortinas.pmiSubstituirMVXClick();
    EXPECT_EQ(pages, QStringList({u"TabDesparear"_s, u"TabTeste"_s, u"TabReconhecer"_s}));
    // The first three waits the fixture's pacer records while the wizard goes through its pages.
    EXPECT_EQ(pacer.waits().mid(0, 3), QList<int>({1500, 1500, 500}));
}

TEST_F(ReplacementGuiTest, ErrorListShowsTheFailedCodesAndEditsOne)
{
    Tiavsirs *power = db->create<Tiavsirs>();
    power->nome = u"Power"_s;
    Tiavsirs *mute = db->create<Tiavsirs>();
    mute->nome = u"Mute"_s;
    DeviceReplacementUi &replacement = program->deviceReplacement();
    // "EDITAR" opens the IR code dialog of the code picked.
    Tiavsirs *edited = nullptr;
    // A zero timer first runs when an event loop next spins. Here that is the IR code dialog
    // opened by btnEditar, where it records the session's current IR and rejects the dialog.
    QTimer::singleShot(0, [&] {
        Tconfirmirdbnew *codeDialog = program->irsPage().codeDialog();
        ASSERT_TRUE(codeDialog);
        edited = program->session().current_ir;
        codeDialog->reject();
    });
    // Each entry is {IR code, group, name}, and a row reads "group - name", so row 1 is "Som -
    // Mute".
    replacement.showIrErrorList({{power, u"TV"_s, u"Power"_s}, {mute, u"Som"_s, u"Mute"_s}});
    TfrmListaErrosSubstituicao *dialog = replacement.errorList();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->lstItensComErro->count(), 2);
    EXPECT_EQ(dialog->lstItensComErro->item(1)->text(), u"Som - Mute"_s);
    screenshot(dialog, u"replace_ir_error_list"_s);
    dialog->lstItensComErro->setCurrentRow(1);
    dialog->btnEditar->click();
    EXPECT_EQ(edited, mute);
    EXPECT_EQ(program->session().current_ir, mute);
    dialog->btnSair->click();
    // The closed list is gone only after events are processed, and then errorList() returns null.
    QCoreApplication::processEvents();
    EXPECT_FALSE(replacement.errorList());
}

} // namespace
