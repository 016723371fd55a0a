/*
 * Runs the radio motors page of the assembled window once per test parameter, which becomes the
 * software type setting, "0" or "1". SetUp turns on the full version, sets the channel limit and
 * pre-wizard flags, loads the brand pictures from the shipped program folder, builds a central
 * with one transmitter device and opens the curtains tab. The wizard, chooser and bulk dialogs run
 * their own event loops, so whenShown keeps polling on a 10 ms timer owned by the page until its
 * finder returns a visible dialog, then runs the test's actions inside that loop. A test therefore
 * arms whenShown before clicking the button that opens the dialog.
 */
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TPanelCortina.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/controls/TileNameEdit.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/CortinasPage.h"

#include "lan/LanCentralLink.h"
#include "lan/LanSide.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The radio motors page of the assembled program, opened on a central's transmitter, in
// the brand given by the test's parameter.
class CortinasPageGuiTest : public LoopbackWindowTest, public ::testing::WithParamInterface<QString>
{
protected:
    void SetUp() override
    {
        // "0" or "1", from the instantiation at the end.
        state.settings.sistema = GetParam();
        state.VersaoFull = true;
        state.settings.limit_channel_mvx = 16;
        state.settings.use_pre_wizard_mvx = true;
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        setProgramFolder(TestPaths::programDir());
        // Read once the program folder points at the shipped folder.
        state.brandImages = BrandImages(readStartupSettings().brandPictures);
        ControlPictures::setFolder(TestPaths::programDir() + u"/images/"_s);
        window->resize(1024, 700);
        TBancoDados *db = &program->session().newDatabase({2, 0});
        TCentral *central = db->addCentral();
        central->id = 3;
        central->ativo = true;
        central->IP = u"127.0.0.1"_s;
        transmitter = db->addDevice(central);
        transmitter->id = 9;
        transmitter->tipo = 10;
        transmitter->mac = 1;
        transmitter->nome = u"MVX Orvin"_s;
        program->session().current_central = central;
        program->session().current_dispositivo = transmitter;
        page = &program->cortinasPage();
        window->goToPage(MainPages::TabCortinas);
        window->show();
    }

    void TearDown() override { ControlPictures::setFolder({}); }

    QList<TPanelCortina *> tiles()
    {
        QList<TPanelCortina *> found;
        for (QWidget *w : page->PanelCarrosselCortinas->ScrollBoxCarrossel->tiles()) {
            if (auto *t = qobject_cast<TPanelCortina *>(w); t && t->parent())
                found.append(t);
        }
        return found;
    }

    void screenshot(QWidget *w, const QString &name)
    {
        const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
        QDir().mkpath(folder);
        // The parameter in the file name keeps the two brands' pictures apart.
        w->grab().save(folder + u"/"_s + name + u"_"_s + GetParam() + u".png"_s);
    }

    // Runs act once the dialog that find answers is shown (dialogs run their own loops).
    void whenShown(std::function<QWidget *()> find, std::function<void()> act)
    {
        // The check is re-armed with no limit until the dialog shows; the page as context drops a
        // pending check if the page is destroyed.
        QTimer::singleShot(10, page, [this, find, act] {
            QWidget *dialog = find();
            if (dialog && dialog->isVisible())
                act();
            else
                whenShown(find, act);
        });
    }

    TDispositivos *transmitter = nullptr;
    CortinasPage *page = nullptr;
};

TEST_P(CortinasPageGuiTest, PairTestAndUnpairThroughTheWizard)
{
    screenshot(window, u"cortinas_page_empty"_s);
    QStringList steps;
    const auto wizardPage = [this] {
        // The object name of the wizard's current tab, or empty when no wizard is open.
        return page->wizard() ? page->wizard()->pgcWizard->currentWidget()->objectName()
                              : QString();
    };
    const std::function<void()> pair = [&, this] {
        steps << wizardPage();
        screenshot(page->wizard(), u"cortinas_wizard_pair"_s);
        // The central answers "REGISTER MVX" while the pairing waits for it.
        pacer.onWait = [this](int) { emit program->lan().link().radioMotorAnswer(true); };
        emit page->wizard()->imgReconhecerOK->clicked();
        pacer.onWait = nullptr;
        steps << wizardPage();
        screenshot(page->wizard(), u"cortinas_wizard_test"_s);
        emit page->wizard()->imgTesteUP->clicked();
        emit page->wizard()->imgTesteOK->clicked();
    };
    // Type "0" opens the wizard directly; the other type passes through the chooser and its
    // curtain button.
    if (GetParam() == u"0"_s) {
        // Software type "0" never offers the chooser.
        whenShown([this] { return page->wizard(); }, pair);
    } else {
        whenShown([this] { return page->chooser(); },
                  [&, this] {
                      screenshot(page->chooser(), u"cortinas_chooser"_s);
                      // Armed before the click, because the click opens the wizard and only
                      // returns when its loop ends.
                      whenShown([this] { return page->wizard(); }, pair);
                      page->chooser()->btnCortina->click();
                  });
    }
    // Returns only after every dialog it opened has closed, so the checks below see the finished
    // pairing.
    window->findChild<QPushButton *>(u"btnCortinaAdicionar"_s)->click();
    EXPECT_EQ(steps, (QStringList{u"TabReconhecer"_s, u"TabTeste"_s}));
    ASSERT_EQ(transmitter->lcargas.Count(), 1);
    const TCargas *paired = transmitter->lcargas.Items(0);
    EXPECT_EQ(paired->canal, 1);
    EXPECT_EQ(paired->tipo_equipamento_mvx, 1);
    // The load is named after its transmitter plus the channel.
    EXPECT_EQ(paired->nome, u"MVX Orvin 1"_s);
    ASSERT_EQ(tiles().size(), 1);
    EXPECT_EQ(tiles().first()->Endereco(), 1);
    screenshot(window, u"cortinas_page_one"_s);

    steps.clear();
    whenShown([this] { return page->wizard(); },
              [&, this] {
                  steps << wizardPage();
                  screenshot(page->wizard(), u"cortinas_wizard_unpair"_s);
                  emit page->wizard()->imgDesparearOK->clicked();
                  steps << wizardPage();
                  EXPECT_TRUE(page->wizard()->imgMovimentoNao->isVisible());
                  EXPECT_FALSE(page->wizard()->lblAguarde->isVisible());
                  screenshot(page->wizard(), u"cortinas_wizard_confirm"_s);
                  emit page->wizard()->imgMovimentoNao->clicked();
              });
    window->findChild<QPushButton *>(u"btnCortinaApagar"_s)->click();
    ASSERT_TRUE(tiles().first()->ImageBotaoExclui->isVisible());
    emit tiles().first()->ImageBotaoExclui->clicked();
    EXPECT_EQ(steps, (QStringList{u"TabDesparear"_s, u"TabMovimento"_s}));
    EXPECT_EQ(transmitter->lcargas.Count(), 0); // never uploaded: gone at once
    EXPECT_TRUE(tiles().isEmpty());
    // The movement test paced 1500 ms after each of its first five commands.
    EXPECT_EQ(pacer.waits().count(1500), 5);
}

// "VOLTAR" on the pair page of a pairing chosen in the equipment-type chooser shows the
// chooser again; closing the chooser then ends the pairing without a channel.
TEST_P(CortinasPageGuiTest, BackFromANewPairingShowsTheChooserAgain)
{
    if (GetParam() == u"0"_s)
        GTEST_SKIP() << "software type 0 never offers the chooser";
    // Counts how often the chooser has been shown.
    int choosers = 0;
    whenShown([this] { return page->chooser(); },
              [&, this] {
                  ++choosers;
                  whenShown([this] { return page->wizard(); },
                            [&, this] {
                                // Armed before "VOLTAR" so the chooser shown again is caught and
                                // rejected.
                                whenShown([this] { return page->chooser(); },
                                          [&, this] {
                                              ++choosers;
                                              page->chooser()->reject();
                                          });
                                emit page->wizard()->imgReconhecerVoltar->clicked();
                            });
                  page->chooser()->btnCortina->click();
              });
    window->findChild<QPushButton *>(u"btnCortinaAdicionar"_s)->click();
    // Done once the chooser has been shown twice and is gone again.
    EXPECT_TRUE(waitUntil([&] { return choosers == 2 && !page->chooser(); }, 5000));
    EXPECT_EQ(transmitter->lcargas.Count(), 0);
}

TEST_P(CortinasPageGuiTest, BulkDialogAddsTheChosenTypes)
{
    whenShown([this] { return page->bulkDialog(); },
              [this] {
                  Torvin_cortina_adicionar_varios *d = page->bulkDialog();
                  d->btnLampada->click();
                  d->btnTomada->click();
                  d->speValor->setValue(2);
                  screenshot(d, u"cortinas_bulk"_s);
                  d->btnImportar->click();
              });
    window->findChild<QPushButton *>(u"btnCortinaAdicionarVarios"_s)->click();
    QList<int> types;
    for (const TCargas *c : transmitter->lcargas)
        types << c->tipo_equipamento_mvx;
    // A count of 2 adds two loads of each chosen type.
    EXPECT_EQ(types, (QList<int>{33, 33, 32, 32}));
    EXPECT_EQ(tiles().size(), 4);
    // Four tiles still leave the left arrow hidden.
    EXPECT_FALSE(page->PanelCarrosselCortinas->ImageSetaEsquerda->isVisible());
}

TEST_P(CortinasPageGuiTest, TheCentralsAnswerShowsOrHidesAdd)
{
    auto *add = window->findChild<QPushButton *>(u"btnCortinaAdicionar"_s);
    ASSERT_TRUE(add->isVisible());
    // A negative answer hides the add button; a positive one shows it again.
    emit program->lan().link().radioMotorAnswer(false);
    EXPECT_FALSE(add->isVisible());
    emit program->lan().link().radioMotorAnswer(true);
    EXPECT_TRUE(add->isVisible());
}

TEST_P(CortinasPageGuiTest, TheTileArrowsStoreThePictureShown)
{
    // Three curtain pictures, ids 600 to 602, for the tile arrows to cycle through.
    for (int id : {600, 601, 602})
        program->pictureLists().imageListCortina.append(
            {id, 0, u"icon_"_s + QString::number(id) + u".png"_s, false, {}, {}});
    TCargas *chosen = program->session().current_bancodados()->addLoad(transmitter);
    chosen->canal = 1;
    chosen->tipo_equipamento_mvx = 1;
    chosen->icones_id = 600;
    TCargas *unlisted = program->session().current_bancodados()->addLoad(transmitter);
    unlisted->canal = 2;
    unlisted->tipo_equipamento_mvx = 1;
    unlisted->icones_id = 10; // not a curtain picture of this account
    page->makeScrollBoxCortinas();
    ASSERT_EQ(tiles().size(), 2);

    // Right twice and left once goes 600, 601, 602 and back to 601, and marks the load modified.
    emit tiles().at(0)->ImageBotaoDireita->clicked();
    emit tiles().at(0)->ImageBotaoDireita->clicked();
    emit tiles().at(0)->ImageBotaoEsquerda->clicked();
    EXPECT_EQ(chosen->icones_id, 601);
    EXPECT_TRUE(chosen->modificado);
    page->makeScrollBoxCortinas();
    // After a rebuild the tile opens on 601, the second entry of the list.
    EXPECT_EQ(tiles().at(0)->ImageIndex(), 1);

    // Renaming is not choosing a picture: a picture the list lacks is kept.
    tiles().at(1)->EditNome->setText(u"Persiana"_s);
    // Enter in the name field stores the new name only.
    emit tiles().at(1)->EditNome->enterPressed();
    EXPECT_EQ(unlisted->nome, u"Persiana"_s);
    EXPECT_EQ(unlisted->icones_id, 10);
}

// Every test runs once with "0" and once with "1".
INSTANTIATE_TEST_SUITE_P(Brands, CortinasPageGuiTest, ::testing::Values(u"0"_s, u"1"_s));

} // namespace
