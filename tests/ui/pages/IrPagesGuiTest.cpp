/*
 * Runs the IR pages of the assembled program in a loopback window, with a session holding one
 * central, one device and its IR blaster "Sala", and remote controls "TV" and "Som". The IR code
 * database comes from the program folder. Dialogs opened by tile clicks run modally, so each test
 * first queues its actions with whenShown and then clicks. The queued actions drive the dialog and
 * close it, and the test checks the model afterwards. The central's answers are faked by emitting
 * the CentralLink signals directly. One test instead binds a UDP socket on the central port to
 * catch the command that is actually sent.
 */
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "lan/LanCentralLink.h"
#include "lan/LanSide.h"
#include "lan/Main_Form.h"
#include "lan/ir/IrCodeText.h"
#include "model/EstruturaDeDados.h"
#include "model/TDataModule1.h"
#include "pages/frame/MainFrameFlow.h"
#include "pages/frame/MainPages.h"
#include "pages/ir/IrCodeDialogWorkflow.h"
#include "pages/ir/IrCodesWorkflow.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TPanelIR.h"
#include "ui/controls/TPanelIcon.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/controls/TileNameEdit.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/ControlesPage.h"
#include "ui/pages/IrsPage.h"
#include "ui/pages/Tconfirmirboxdeletartudo.h"
#include "ui/pages/Tconfirmirdbbotoes.h"
#include "ui/pages/Tconfirmirdbnew.h"
#include "ui/pages/Twaitlearningnew.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the IR signal sound and records only each beep's frequency, so a test can compare
// the sequence of tones that was played.
class RecordingSound final : public IrSignalSound
{
public:
    void beep(int hz, int) override { beeps.append(hz); }
    QList<int> beeps;
};

// The IR pages of the assembled program on a central's IR blaster "Sala" with two remote
// controls, the IR code database of the program folder behind the dialogs.
class IrPagesGuiTest : public LoopbackWindowTest
{
protected:
    // The IR code database must be set before openWindow so that the assembled program finds it.
    // The session model is filled after the window exists because it belongs to the program's
    // session.
    void SetUp() override
    {
        state.settings.sistema = u"1"_s;
        state.VersaoFull = true;
        database = std::make_unique<TDataModule1>(TestPaths::programDir() + u"/IRS.FDB"_s);
        irDatabase = database.get();
        // Every HTTP request gets a 500 answer; these pages talk to the central through the link,
        // not to the web service.
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        setProgramFolder(TestPaths::programDir());
        state.brandImages = BrandImages(readStartupSettings().brandPictures);
        ASSERT_TRUE(TranslateMessages(0));
        ControlPictures::setFolder(TestPaths::programDir() + u"/images/"_s);
        window->resize(1024, 700);
        TBancoDados *db = &program->session().newDatabase({2, 0});
        TCentral *central = db->addCentral();
        central->id = 3;
        central->indice = 1;
        central->ativo = true;
        central->IP = u"127.0.0.1"_s;
        TDispositivos *device = db->addDevice(central);
        device->id = 8;
        device->tipo = 4;
        // The device and the blaster share MAC 9, which ties the device tile "dispositivo_9" to
        // the blaster tile "iav_9" used by the menu test.
        device->mac = 9;
        device->nome = u"Sala"_s;
        blaster = db->addIrBlaster(central);
        blaster->id = 40;
        blaster->mac = 9;
        blaster->nome = u"Sala"_s;
        // Both remote controls get picture 9, and the ID order makes "TV" the first item of the
        // blaster's list.
        for (const auto &[id, nome] : {std::pair{1, u"TV"_s}, std::pair{2, u"Som"_s}}) {
            Tiavscanais *r = db->addIrChannel(blaster);
            r->id = id;
            r->nome = nome;
            r->icones_id = 9;
        }
        tv = blaster->liavscanais.Items(0);
        // "TV" starts with exactly one code, key 1. Codes added by the tests get the next keys, 2
        // and 3.
        Tiavsirs *power = db->addIrCode(tv);
        power->id = 5;
        power->key = 1;
        power->nome = u"Power"_s;
        power->icones_id = 411;
        Session &session = program->session();
        session.current_central = central;
        session.current_dispositivo = device;
        session.current_iav = blaster;
        irs = &program->irsPage();
        // Replaces the real sound so that the learning test can check the beeps; TearDown detaches
        // it again.
        irs->setSound(&sound);
        window->show();
    }

    void TearDown() override
    {
        // The page pointer stays null if SetUp stopped before it, so the detach is guarded.
        if (irs)
            irs->setSound(nullptr);
        ControlPictures::setFolder({});
        ClearMessages();
    }

    // Collects the strip's tiles of one type. Tiles without a parent are skipped, so only tiles
    // still placed in the strip are counted.
    template <class Tile>
    QList<Tile *> tiles(TPanelCarrossel *strip)
    {
        QList<Tile *> found;
        for (QWidget *w : strip->ScrollBoxCarrossel->tiles()) {
            if (auto *t = qobject_cast<Tile *>(w); t && t->parent())
                found.append(t);
        }
        return found;
    }

    // Saves a picture of the widget under the build folder for visual inspection; tests never
    // compare these images.
    void screenshot(QWidget *w, const QString &name)
    {
        const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
        QDir().mkpath(folder);
        w->grab().save(folder + u"/"_s + name + u".png"_s);
    }

    // Polls every 10 ms on the page's event loop, rearming itself until find returns a visible
    // widget. It must be set up before the click that opens a modal dialog, because that click
    // blocks in the dialog's own loop until act closes it.
    void whenShown(std::function<QWidget *()> find, std::function<void()> act)
    {
        QTimer::singleShot(10, irs, [this, find, act] {
            QWidget *dialog = find();
            if (dialog && dialog->isVisible()) {
                act();
                // A failed assertion leaves act early: close a modal dialog still open so
                // the test fails instead of waiting for ever.
                if (auto *modal = qobject_cast<QDialog *>(find()); modal && modal->isVisible())
                    modal->done(QDialog::Rejected);
            } else
                whenShown(find, act);
        });
    }

    // Opens the remote control "TV" from its tile on the remote controls page.
    void openTv()
    {
        // The two tiles are "TV" and "Som"; double-clicking the first one must switch the body to
        // the IR codes page.
        window->goToPage(MainPages::TabSheetControles);
        const auto remotes = tiles<TPanelIcon>(program->controlesPage().PanelCarrosselControles);
        ASSERT_EQ(remotes.size(), 2);
        remotes.first()->OnDblClick(remotes.first(), remotes.first()->tileData());
        ASSERT_EQ(window->pgcBody->currentIndex(), MainPages::TabSheetIR);
    }

    std::unique_ptr<TDataModule1> database;
    Tiavs *blaster = nullptr;
    Tiavscanais *tv = nullptr;
    IrsPage *irs = nullptr;
    RecordingSound sound;
};

// Adds a code, learns it from a faked central answer, stores it to the central, tests it and
// closes the dialog. The new code must end up holding the learnt text and be flagged as modified.
TEST_F(IrPagesGuiTest, LearnStoreAndTestANewButton)
{
    window->goToPage(MainPages::TabSheetControles);
    EXPECT_EQ(window->findChild<QLabel *>(u"LabelTituloControles"_s)->text().right(1), u"1"_s);
    screenshot(window, u"ir_remote_controls_page"_s);
    openTv();
    EXPECT_EQ(window->findChild<QLabel *>(u"TextNameControle"_s)->text(), u"TV"_s);
    ASSERT_EQ(tiles<TPanelIR>(irs->PanelCarrosselIRs).size(), 1);

    // The add button appends a code with the next key, 2, and a second tile for it.
    window->findChild<QPushButton *>(u"btnIRsAdicionar"_s)->click();
    ASSERT_EQ(tv->liavsirs.Count(), 2);
    Tiavsirs *added = tv->liavsirs.Items(1);
    EXPECT_EQ(added->key, 2);
    const auto codeTiles = tiles<TPanelIR>(irs->PanelCarrosselIRs);
    ASSERT_EQ(codeTiles.size(), 2);
    screenshot(window, u"ir_codes_page"_s);

    const QString learnt = u"0000 006D 0002 0000 0010 0020 0030 0040"_s;
    // Guards the test data itself: the learnt text must pass the program's own IR code check.
    ASSERT_TRUE(CheckIrCode(learnt));
    CentralLink &link = program->lan().link();
    bool closedAfterStore = false;
    whenShown([this] { return irs->codeDialog(); },
              [&, this] {
                  Tconfirmirdbnew *d = irs->codeDialog();
                  EXPECT_TRUE(d->mmoIR->toPlainText().isEmpty());
                  EXPECT_FALSE(d->chkUsar->isChecked());
                  EXPECT_FALSE(d->btnImportar->isEnabled());
                  EXPECT_FALSE(d->btnTestar->isEnabled());
                  d->btnAprender->click();
                  ASSERT_NE(d->learningWait(), nullptr);
                  EXPECT_TRUE(d->learningWait()->isVisible());
                  // Emitted directly as if the central had answered, while the learning wait is
                  // still shown.
                  emit link.irCodeLearnt(learnt);
                  // Learning plays two tones, 800 Hz and then 1200 Hz.
                  EXPECT_EQ(sound.beeps, (QList<int>{800, 1200}));
                  EXPECT_EQ(d->mmoIR->toPlainText(), learnt);
                  EXPECT_EQ(d->lblStatus->text(), u"OK"_s);
                  EXPECT_TRUE(d->btnImportar->isEnabled());
                  d->btnImportar->click();
                  // Answer code 1 from the central counts as stored, which is what enables the
                  // test button.
                  emit link.irStoreAnswered(1);
                  EXPECT_EQ(d->lblStatus->text(), irStoreAnswerText(1));
                  ASSERT_TRUE(d->btnTestar->isEnabled());
                  d->btnTestar->click();
                  screenshot(d, u"ir_code_dialog_stored"_s);
                  d->btnSair->click();
                  closedAfterStore = !d->isVisible();
              });
    // This click opens the code dialog modally; the queued action runs inside it, and the click
    // returns only after the dialog closes.
    codeTiles.last()->ImageBotaoBanco->click();
    EXPECT_TRUE(closedAfterStore);
    // No question is asked because the code was stored; compare the unsaved close in the next
    // test.
    EXPECT_TRUE(messages.isEmpty()); // stored: closing asked nothing
    EXPECT_EQ(added->codigo, learnt);
    EXPECT_TRUE(added->modificado);
}

// Picks a code by brand, equipment, model and button from the database, then closes the dialog
// without storing it. The first answer, No, keeps the dialog open; the second, Yes, lets it close,
// so two questions are recorded. The IR database must be disconnected afterwards.
TEST_F(IrPagesGuiTest, DatabaseDialogPicksACodeAndAsksBeforeClosingUnsaved)
{
    openTv();
    const auto codeTiles = tiles<TPanelIR>(irs->PanelCarrosselIRs);
    ASSERT_EQ(codeTiles.size(), 1);
    QString picked;
    whenShown([this] { return irs->codeDialog(); },
              [&, this] {
                  Tconfirmirdbnew *d = irs->codeDialog();
                  // Item 0 of the brand list is blank, so at least one real brand must follow it.
                  ASSERT_GT(d->cbMarca->count(), 1);
                  EXPECT_TRUE(d->cbMarca->itemText(0).isEmpty());
                  const auto choose = [](QComboBox *list) {
                      ASSERT_GT(list->count(), 0);
                      list->setCurrentIndex(0);
                      emit list->activated(0);
                  };
                  d->cbMarca->setCurrentIndex(1);
                  // Setting the index alone does not run the handlers. The activated signal fills
                  // the next list, as a user's choice would.
                  emit d->cbMarca->activated(1);
                  choose(d->cbEquipamento);
                  choose(d->cbModelo);
                  choose(d->cbBotao);
                  picked = d->mmoIR->toPlainText();
                  EXPECT_FALSE(d->chkUsar->isChecked());
                  screenshot(d, u"ir_database_dialog"_s);
                  answers = {MessageAnswer::No, MessageAnswer::Yes};
                  d->btnSair->click();
                  EXPECT_TRUE(d->isVisible()); // "No": stays open
                  d->btnSair->click();
              });
    codeTiles.first()->ImageBotaoBanco->click();
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(database->connected());
}

// The bulk import dialog: brand, equipment and model chosen from the program folder's
// database, two of the model's buttons ticked, "IMPORTAR" makes a code of each.
TEST_F(IrPagesGuiTest, BulkImportMakesACodeOfEveryTickedButton)
{
    // Ticks the first two buttons of the first model, then imports them. They become codes 2 and 3
    // of "TV", named by IrCodesWorkflow::importedName and keyed 2 and 3.
    openTv();
    QStringList tickedNames;
    whenShown([this] { return irs->bulkDialog(); },
              [&, this] {
                  Tconfirmirdbbotoes *d = irs->bulkDialog();
                  const auto choose = [](QComboBox *list) {
                      ASSERT_GT(list->count(), 0);
                      list->setCurrentIndex(0);
                      emit list->activated(0);
                  };
                  choose(d->cbMarca);
                  choose(d->cbEquipamento);
                  choose(d->cbModelo);
                  ASSERT_GE(d->clbIRs->count(), 2);
                  for (int i : {0, 1}) {
                      d->clbIRs->item(i)->setCheckState(Qt::Checked);
                      tickedNames.append(d->clbIRs->item(i)->text());
                  }
                  screenshot(d, u"ir_bulk_import_dialog"_s);
                  d->btnImportar->click();
              });
    window->findChild<QPushButton *>(u"btnIRsAdicionarVarios"_s)->click();
    // The bulk dialog is released when it closes.
    EXPECT_EQ(irs->bulkDialog(), nullptr);
    ASSERT_EQ(tv->liavsirs.Count(), 3);
    for (int i : {1, 2}) {
        const Tiavsirs *code = tv->liavsirs.Items(i);
        EXPECT_EQ(code->nome, IrCodesWorkflow::importedName(tickedNames[i - 1]));
        EXPECT_TRUE(CheckIrCode(code->codigo)) << code->codigo.toStdString();
        EXPECT_EQ(code->key, i + 1);
    }
    // The tiles are rebuilt later than the model, so the test waits for the third tile.
    EXPECT_TRUE(waitUntil([&] { return tiles<TPanelIR>(irs->PanelCarrosselIRs).size() == 3; }));
    EXPECT_FALSE(database->connected());
}

// "APAGAR TUDO" with "also from the system" ticked: the central's answer shows in the
// dialog, and the blaster's stored codes become pending deletions.
TEST_F(IrPagesGuiTest, DeleteAllShowsTheAnswerAndMarksTheCodesForDeletion)
{
    // With "also from the system" ticked, the answer true from the central shows the OK status in
    // the dialog.
    window->goToPage(MainPages::TabSheetControles);
    ControlesPage &controles = program->controlesPage();
    CentralLink &link = program->lan().link();
    QString status;
    whenShown([&] { return controles.deleteAllDialog(); },
              [&] {
                  Tconfirmirboxdeletartudo *d = controles.deleteAllDialog();
                  EXPECT_FALSE(d->chkSistema->isChecked());
                  EXPECT_FALSE(d->lblStatus->isVisible());
                  d->chkSistema->setChecked(true);
                  d->btnSim->click();
                  emit link.deleteAllIrAnswer(true);
                  EXPECT_TRUE(d->lblStatus->isVisible());
                  status = d->lblStatus->text();
                  screenshot(d, u"ir_delete_all_dialog"_s);
                  d->btnFechar->click();
              });
    window->findChild<QPushButton *>(u"btnControlesApagarTudo"_s)->click();
    EXPECT_EQ(controles.deleteAllDialog(), nullptr);
    EXPECT_EQ(status, MSG_STATUS_DELETAR_TODOS_IR_OK);
    ASSERT_EQ(tv->liavsirs.Count(), 1);
    // The code has a positive ID, so it counts as uploaded. It is kept with its ID negated, 5 to
    // -5, as a pending deletion, instead of being removed.
    EXPECT_EQ(tv->liavsirs.Items(0)->id, -5); // uploaded: kept as a pending deletion
    EXPECT_TRUE(tv->liavsirs.Items(0)->modificado);
}

// "APAGAR TUDO" reached the menu's way (the IR blaster tile's menu, the IR blasters page,
// the blaster's tile) erases the codes of the blaster opened there, although the devices
// page opened no device on that way.
TEST_F(IrPagesGuiTest, DeleteAllReachedThroughTheIrBlastersPageSendsItsCommand)
{
    Session &session = program->session();
    // With no device or blaster selected, only the blaster opened through the menu path can decide
    // which codes get deleted.
    session.current_dispositivo = nullptr;
    session.current_iav = nullptr;
    QUdpSocket central;
    // Catches on loopback the datagrams the program sends to the central's port.
    ASSERT_TRUE(central.bind(QHostAddress::LocalHost, program->kivo().endpoints().centralPort));

    program->frame().flow().goDispositivos();
    auto *menu = window->findChild<QMenu *>(u"pmDispositivos"_s);
    auto *item = menu->findChild<QAction *>(u"pmiIAVs"_s);
    auto *deviceTile = window->findChild<QWidget *>(u"dispositivo_9"_s);
    ASSERT_NE(deviceTile, nullptr);
    // Emitting the picture's context-menu signal pops up the device menu at a point on the tile.
    emit deviceTile->findChild<PictureBox *>(u"ImageFundo"_s)
        ->customContextMenuRequested(QPoint(10, 10));
    QApplication::processEvents();
    ASSERT_TRUE(item->isVisible());
    item->trigger();
    // The menu is closed by hand, because a triggered action does not close a menu that was only
    // opened by a signal.
    menu->close();
    QApplication::processEvents();
    ASSERT_EQ(window->pgcBody->currentIndex(), MainPages::TabSheetIAV);
    auto *blasterTile =
        window->findChild<QWidget *>(u"PanelCarrosselIAVs"_s)->findChild<TPanelIcon *>(u"iav_9"_s);
    ASSERT_NE(blasterTile, nullptr);
    emit blasterTile->OnDblClick(blasterTile, blasterTile->tileData());
    ASSERT_EQ(window->pgcBody->currentIndex(), MainPages::TabSheetControles);

    ControlesPage &controles = program->controlesPage();
    bool pressed = false;
    whenShown([&] { return controles.deleteAllDialog(); },
              [&] {
                  controles.deleteAllDialog()->btnSim->click();
                  pressed = true;
                  controles.deleteAllDialog()->btnFechar->click();
              });
    window->findChild<QPushButton *>(u"btnControlesApagarTudo"_s)->click();
    ASSERT_TRUE(pressed);

    // Trace lines reach the same port; only the delete-all commands count here, and a
    // moment after the first one nothing more comes.
    QList<QByteArray> deletes;
    // Reads for at most 3 s. Once a delete-all command has arrived, the deadline shrinks to 300
    // ms, so any repeated command would still be caught.
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        central.waitForReadyRead(50);
        while (central.hasPendingDatagrams()) {
            const QByteArray data = central.receiveDatagram().data();
            if (data.startsWith("DELETE ALL IR"))
                deletes.append(data);
        }
        if (!deletes.isEmpty() && deadline.remainingTime() > 300)
            deadline.setRemainingTime(300);
    }
    // Exactly one delete command must arrive, and it must name the blaster's MAC 9.
    EXPECT_EQ(deletes, QList<QByteArray>{"DELETE ALL IR MAC%9 ID%4"});
}

// Opens the learning wait and checks that its caption is readable by counting dark pixels in a
// grab of the caption's area. It then lets the wait time out, which must put the no-code message
// in the dialog's status line.
TEST_F(IrPagesGuiTest, LearningWaitShowsItsInstructionAndSaysWhenNoCodeCame)
{
    openTv();
    const auto codeTiles = tiles<TPanelIR>(irs->PanelCarrosselIRs);
    ASSERT_EQ(codeTiles.size(), 1);
    QString status;
    whenShown([this] { return irs->codeDialog(); },
              [&, this] {
                  Tconfirmirdbnew *d = irs->codeDialog();
                  d->btnAprender->click();
                  Twaitlearningnew *wait = d->learningWait();
                  ASSERT_NE(wait, nullptr);
                  QApplication::processEvents();
                  screenshot(wait, u"ir_learning_wait"_s);
                  // The instruction is written dark enough to read on the white window.
                  const QImage shot = wait->grab().toImage();
                  const QRect caption = wait->lblCaption->geometry();
                  int dark = 0;
                  // Counts pixels with lightness below 100 of 255 inside the caption's rectangle;
                  // more than 100 of them means dark text was drawn.
                  for (int y = caption.top(); y <= caption.bottom(); ++y) {
                      for (int x = caption.left(); x <= caption.right(); ++x)
                          dark += QColor(shot.pixel(x, y)).lightness() < 100;
                  }
                  EXPECT_GT(dark, 100);
                  // Nothing arrives: the wait runs out and the status line says so.
                  wait->tmrTimeout->start(1);
                  waitUntil([&] { return !d->lblStatus->text().isEmpty(); });
                  status = d->lblStatus->text();
                  d->btnSair->click();
              });
    codeTiles.first()->ImageBotaoBanco->click();
    EXPECT_EQ(status, MSG_NENHUM_CODIGO_APRENDIDO);
    EXPECT_FALSE(status.isEmpty());
}

// A code whose picture is not in the list shows the first one: a rename keeps the code's
// own picture, and only a picture the user moves to is stored.
TEST_F(IrPagesGuiTest, ARenameKeepsAPictureTheListLacks)
{
    // Adds pictures 700 and 701. Picture 10, given to the code below, is in neither.
    for (int id : {700, 701})
        program->pictureLists().imageList.append(
            {id, 0, u"icon_"_s + QString::number(id) + u".png"_s, false, {}, {}});
    Tiavsirs *power = tv->liavsirs.Items(0);
    power->icones_id = 10;
    openTv();
    const auto codeTiles = tiles<TPanelIR>(irs->PanelCarrosselIRs);
    ASSERT_EQ(codeTiles.size(), 1);

    // Renaming through the tile's edit box stores the name but must leave picture 10 untouched.
    codeTiles[0]->EditNome->setText(u"Liga"_s);
    emit codeTiles[0]->EditNome->enterPressed();
    EXPECT_EQ(power->nome, u"Liga"_s);
    EXPECT_EQ(power->icones_id, 10);

    // Moving right stores the picture after the one shown, which is 701 here.
    emit codeTiles[0]->ImageBotaoDireita->clicked();
    EXPECT_EQ(power->icones_id, 701);
}

} // namespace
