#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "model/EstruturaDeDados.h"
#include "model/SyncService.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPacer.h"
#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/MainWindowPages.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/Twaitdevices.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every upload succeeds; nothing leaves the process.
class AcceptingSync final : public SyncService
{
public:
    int call(const QString &operation, const QVariantList &) override
    {
        operations.append(operation);
        return 1;
    }
    QString Nome_Usuario() const override { return u"kivo"_s; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 2; }
    QStringList operations;
};

// The main window's pages with the centrals and devices pages bound to an account.
class PagesGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STR_CARGA_NOVA = u"Carga Nova "_s;
        setProgramFolder(TestPaths::programDir());
        window.resize(1024, 700);
        body = buildMainWindowPages(&window);
        PageContext context(ui, pacer, sync);
        context.software_type = u"0"_s;
        context.VersaoFull = true;
        context.alfa_atualiza_ordem_central = true;
        centrais = std::make_unique<CentraisPage>(&window, context, CentralsWorkflow::Hooks{});
        centrais->workflow().loggedIn(&db, 2, u"kivo"_s);
        DevicesWorkflow::Hooks hooks;
        hooks.SolicitaConexao = [](TCentral *) { return true; };
        dispositivos = std::make_unique<DispositivosPage>(&window, context, hooks);
    }

    void TearDown() override { ClearMessages(); }

    TCentral *central(int id, const QString &mac, bool ativo, int ordem)
    {
        TCentral *c = db.addCentral();
        c->id = id;
        c->mac = mac;
        c->nome = u"Central "_s + QString::number(id);
        c->ativo = ativo;
        c->ordem = ordem;
        return c;
    }

    TDispositivos *device(TCentral *c, int mac, const QString &nome, int tipo = 1)
    {
        // The tile's picture comes from the account's icon of the device.
        Ticone *icon = db.addIcon();
        icon->id = 500 + mac;
        icon->arquivo = tipo == 10  ? u"icon_radio_motor.png"_s
                        : tipo == 4 ? u"icon_ir_blaster.png"_s
                        : tipo == 2 ? u"icon_keypad_dimmer.png"_s
                                    : u"icon_plug.png"_s;
        TDispositivos *d = db.addDevice(c);
        d->icones_id = icon->id;
        d->id = 100 + mac;
        d->mac = mac;
        d->nome = nome;
        d->tipo = tipo;
        return d;
    }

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

    void screenshot(const QString &name)
    {
        const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
        QDir().mkpath(folder);
        window.grab().save(folder + u"/"_s + name + u".png"_s);
    }

    void show(int page)
    {
        body->setCurrentIndex(page);
        window.show();
        QApplication::processEvents();
    }

    TBancoDados db;
    RecordingUserInteraction ui;
    VirtualPacer pacer;
    AcceptingSync sync;
    QMainWindow window;
    QTabWidget *body = nullptr;
    std::unique_ptr<CentraisPage> centrais;
    std::unique_ptr<DispositivosPage> dispositivos;
};

TEST_F(PagesGuiTest, CentralTilesShowNameOrderAndFoundMark)
{
    for (int i = 1; i <= 4; ++i)
        central(i, u"00-00-00-00-00-0"_s + QString::number(i), i == 2, i + 10);
    centrais->makeScrollBoxCentrais();
    TPanelCarrossel *strip = centrais->PanelCarrosselCentrais;
    QList<TCentralGatewayIconPanel *> shown = tiles<TCentralGatewayIconPanel>(strip);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(strip->ImageSetaDireita->isHidden());
    for (TCentralGatewayIconPanel *tile : shown) {
        EXPECT_EQ(tile->Text(), tile->central()->nome);
        EXPECT_EQ(tile->LabelOrdem->text(), QString::number(tile->central()->ordem));
        EXPECT_FALSE(tile->LabelOrdem->isHidden());
        EXPECT_EQ(tile->ImageBotaoValida->isHidden(), !tile->central()->ativo);
        EXPECT_EQ(tile->central()->carousel_item.get(), tile);
    }

    central(5, u"00-00-00-00-00-05"_s, false, 1);
    centrais->makeScrollBoxCentrais();
    QApplication::processEvents();
    EXPECT_EQ(tiles<TCentralGatewayIconPanel>(strip).size(), 5);
    EXPECT_FALSE(strip->ImageSetaDireita->isHidden());
    EXPECT_TRUE(strip->ImageSetaEsquerda->isHidden());

    // "APAGAR" shows every delete marker, Escape hides them again, nothing is deleted.
    show(1);
    screenshot(u"pages_centrais"_s);
    window.findChild<QPushButton *>(u"btnCentraisApagar"_s)->click();
    for (auto *tile : tiles<TCentralGatewayIconPanel>(strip))
        EXPECT_FALSE(tile->ImageBotaoExclui->isHidden());
    screenshot(u"pages_centrais_apagar"_s);
    centrais->hideSelectedCentral();
    for (auto *tile : tiles<TCentralGatewayIconPanel>(strip))
        EXPECT_TRUE(tile->ImageBotaoExclui->isHidden());
    EXPECT_EQ(db.lcentrais.Count(), 5);
}

TEST_F(PagesGuiTest, DeletingACentralFromItsMarker)
{
    central(1, u"00-00-00-00-00-01"_s, true, 1);
    central(2, u"00-00-00-00-00-02"_s, true, 2);
    centrais->makeScrollBoxCentrais();
    auto *tile = tiles<TCentralGatewayIconPanel>(centrais->PanelCarrosselCentrais).at(0);
    centrais->removeSelectedCentral();
    UserInput::click(tile->ImageBotaoExclui);
    QApplication::processEvents();
    EXPECT_EQ(sync.operations, QStringList{u"sync_central"_s});
    EXPECT_EQ(db.lcentrais.Count(), 1);
    EXPECT_EQ(tiles<TCentralGatewayIconPanel>(centrais->PanelCarrosselCentrais).size(), 1);
}

TEST_F(PagesGuiTest, DeviceTilesMarkersAndFilter)
{
    TCentral *c = central(1, u"00-00-00-00-00-01"_s, true, 1);
    device(c, 1, u"MVX Orvin"_s, 10);
    device(c, 2, u"IR Blaster"_s, 4);
    device(c, 10, u"Tomada Sala"_s);
    device(c, 11, u"Tomada Quarto"_s);
    device(c, 12, u"Keypad Cozinha"_s, 2);
    dispositivos->showCentral(&db, c);
    show(2);
    dispositivos->TabSheetDispositivosShow();
    TPanelCarrossel *strip = dispositivos->PanelCarrosselDispositivos;
    ASSERT_EQ(tiles<TDispositivoGatewayIconPanel>(strip).size(), 5);
    EXPECT_FALSE(strip->ImageSetaDireita->isHidden());
    EXPECT_FALSE(window.findChild<QPushButton *>(u"btnDispositivosRegistrarCentral"_s)->isHidden());

    window.findChild<QPushButton *>(u"btnDispositivosApagar"_s)->click();
    for (auto *tile : tiles<TDispositivoGatewayIconPanel>(strip))
        EXPECT_EQ(tile->ImageBotaoExclui->isHidden(), tile->device()->mac <= 2)
            << tile->device()->mac;
    screenshot(u"pages_dispositivos"_s);

    auto *search = window.findChild<QLineEdit *>(u"edtPesquisarDispositivos"_s);
    search->setText(u"  TOMADA "_s);
    window.findChild<QPushButton *>(u"btnPesquisarDispositivos"_s)->click();
    QApplication::processEvents();
    EXPECT_EQ(tiles<TDispositivoGatewayIconPanel>(strip).size(), 2);
    EXPECT_TRUE(strip->ImageSetaDireita->isHidden());
    for (const QString &all : {u"*"_s, u"   "_s}) {
        search->setText(all);
        window.findChild<QPushButton *>(u"btnPesquisarDispositivos"_s)->click();
        QApplication::processEvents();
        EXPECT_EQ(tiles<TDispositivoGatewayIconPanel>(strip).size(), 5);
    }
}

TEST_F(PagesGuiTest, DeviceWaitDialogTakesARegistrationOnlyWhileShown)
{
    TCentral *c = central(3, u"00-00-00-00-00-03"_s, true, 1);
    Tusercentrallocal *link = db.addUserCentralLink();
    link->id = 3;
    link->central_id = 3;
    Tgerador *plug = db.addDeviceType();
    plug->nome = u"Plug On Off"_s;
    plug->tipo = 1;
    plug->device = 1;
    plug->versao = u"1"_s;
    plug->out_qtd = 1;
    dispositivos->showCentral(&db, c);
    show(2);

    // The device presses its button while the dialog is shown.
    QTimer::singleShot(50, [&] {
        ASSERT_NE(dispositivos->waitDialog(), nullptr);
        EXPECT_TRUE(dispositivos->deviceWaitDialogOpen());
        dispositivos->addNewDispositivo(1, u"1"_s, 20);
    });
    window.findChild<QPushButton *>(u"btnDispositivosAdicionar"_s)->click();
    ASSERT_EQ(c->ldispositivos.Count(), 1);
    EXPECT_EQ(dispositivos->waitDialog(), nullptr);
    EXPECT_EQ(tiles<TDispositivoGatewayIconPanel>(dispositivos->PanelCarrosselDispositivos).size(),
              1);

    // Nobody presses a button: the dialog times out, a late registration adds nothing.
    QTimer::singleShot(50, [&] { dispositivos->waitDialog()->tmrTimeout->start(1); });
    window.findChild<QPushButton *>(u"btnDispositivosAdicionar"_s)->click();
    EXPECT_FALSE(dispositivos->deviceWaitDialogOpen());
    dispositivos->addNewDispositivo(1, u"1"_s, 21);
    EXPECT_EQ(c->ldispositivos.Count(), 1);
}

} // namespace
