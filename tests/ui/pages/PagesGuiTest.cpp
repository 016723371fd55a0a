#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "cloud/ServiceOperations.h"
#include "cloud/SoapEnvelope.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "pages/frame/MainPages.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "tests/ui/MessageShot.h"
#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/TfrmAbout.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/Twaitdevices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The centrals and devices pages of the assembled program on an account of its own: the
// account service on loopback accepts every upload (answer 1) and records it.
class PagesGuiTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        STR_CARGA_NOVA = u"Carga Nova "_s;
        state.settings.sistema = u"0"_s;
        state.VersaoFull = true;
        openWindow([this](const LoopbackHttpServer::Request &request) { return accept(request); });
        // Tiles take their pictures from the shipped program folder.
        setProgramFolder(TestPaths::programDir());
        window->resize(1024, 700);
        body = window->pgcBody;
        Session &session = program->session();
        session.login.Id_Usuario = 2;
        session.current_parametros.alfa_atualiza_ordem_central = true;
        program->frame().SetParametros();
        db = &session.newDatabase({2, 0});
        centrais = &program->centraisPage();
        dispositivos = &program->dispositivosPage();
    }

    void TearDown() override { ClearMessages(); }

    LoopbackHttpServer::Answer accept(const LoopbackHttpServer::Request &request)
    {
        const SoapRequest call = parseSoapRequest(accountService(), request.body);
        operations.append(call.operation);
        const SoapOperation *operation = accountService().find(call.operation);
        return {200, "OK", "text/xml; charset=utf-8",
                buildSoapResponse(accountService(), *operation,
                                  operation->result == SoapType::Int ? QVariant(1)
                                                                     : QVariant(QString()))};
    }

    // Opens the central's devices page as a double click on its tile would, without the
    // download.
    void openDevices(TCentral *c)
    {
        program->session().current_central = c;
        dispositivos->makeScrollBoxDispositivos();
        show(2);
    }

    // A datagram from a central on loopback to the program's listener.
    void fromCentral(const QByteArray &text)
    {
        QUdpSocket central;
        central.writeDatagram(text, QHostAddress::LocalHost, program->kivo().listenerPort());
    }

    TCentral *central(int id, const QString &mac, bool ativo, int ordem)
    {
        TCentral *c = db->addCentral();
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
        Ticone *icon = db->addIcon();
        icon->id = 500 + mac;
        icon->arquivo = tipo == 10  ? u"icon_radio_motor.png"_s
                        : tipo == 4 ? u"icon_ir_blaster.png"_s
                        : tipo == 2 ? u"icon_keypad_dimmer.png"_s
                                    : u"icon_plug.png"_s;
        TDispositivos *d = db->addDevice(c);
        d->icones_id = icon->id;
        d->id = 100 + mac;
        d->mac = mac;
        d->nome = nome;
        d->tipo = tipo;
        return d;
    }

    // `count` centrals, MACs `prefix` and two digits, their tiles shown on the centrals page.
    TPanelCarrossel *showCentrals(int count, const QString &prefix)
    {
        for (int i = 1; i <= count; ++i)
            central(i, prefix + u"%1"_s.arg(i, 2, 10, QLatin1Char('0')), false, i);
        centrais->makeScrollBoxCentrais();
        show(1);
        return centrais->PanelCarrosselCentrais;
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
        window->grab().save(folder + u"/"_s + name + u".png"_s);
    }

    void show(int page)
    {
        window->goToPage(page);
        window->show();
        QApplication::processEvents();
    }

    TBancoDados *db = nullptr;
    QStringList operations;
    QTabWidget *body = nullptr;
    CentraisPage *centrais = nullptr;
    DispositivosPage *dispositivos = nullptr;
};

// Discovery answers rebuild the centrals' tiles once per turn of the event loop, however
// many arrive together, and write one trace line per rebuild (each is a broadcast): one
// answer of an account of 16 centrals costs one line, a burst a few, and every tile is
// there once.
TEST_F(PagesGuiTest, DiscoveryAnswersRebuildTheTilesOnceAndTraceLittle)
{
    for (int i = 1; i <= 16; ++i)
        central(i, u"00-00-00-00-00-%1"_s.arg(i, 2, 16, QLatin1Char('0')).toUpper(), false, i);
    show(1);
    centrais->makeScrollBoxCentrais();
    QApplication::processEvents();
    const auto answer = [](int i) {
        QByteArray b(43, '\0');
        b[0] = char(0x6F);
        b[7] = char(i);
        b.replace(8, 7, "Central");
        b.replace(34, 2, "V1"); // too short for the firmware check: no firmware call
        return b;
    };
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
    };

    traces.clear();
    fromCentral(answer(3));
    ASSERT_TRUE(waitUntil([this] { return db->lcentrais.Items(2)->ativo; }));
    settle();
    EXPECT_EQ(traces.count(u"making boxes"_s), 1) << traces.join(u" | "_s).toStdString();
    EXPECT_LE(traces.size(), 2) << traces.join(u" | "_s).toStdString();

    traces.clear();
    QUdpSocket lan;
    for (int n = 0; n < 640; ++n)
        lan.writeDatagram(answer(1 + n % 16), QHostAddress::LocalHost,
                          program->kivo().listenerPort());
    ASSERT_TRUE(waitUntil([this] {
        return std::all_of(db->lcentrais.begin(), db->lcentrais.end(),
                           [](const TCentral *c) { return c->ativo; });
    }));
    settle();
    EXPECT_LE(traces.size(), 20) << traces.size();
    const auto shown = tiles<TCentralGatewayIconPanel>(centrais->PanelCarrosselCentrais);
    EXPECT_EQ(shown.size(), 16);
    for (const TCentral *c : db->lcentrais)
        EXPECT_EQ(window->findChildren<TCentralGatewayIconPanel *>(u"central_"_s + c->mac).size(),
                  1);
}

// Ten quick clicks on the strip's arrow reach it as five clicks and five double-clicks
// (each second press of a pair arrives as a double-click): each moves the strip one tile.
TEST_F(PagesGuiTest, EveryQuickClickOnTheStripsArrowMovesOneTile)
{
    TPanelCarrossel *strip = showCentrals(30, u"00-00-00-00-02-"_s);
    const int tileWidth = tiles<TCentralGatewayIconPanel>(strip).at(0)->width();
    QWidget *arrow = strip->ImageSetaDireita;
    const auto mouse = [arrow](QEvent::Type type, Qt::MouseButtons buttons) {
        const QPointF at(arrow->rect().center());
        QMouseEvent event(type, at, arrow->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(arrow, &event);
    };
    // The window was built before the fixture pointed at the shipped pictures: the arrow
    // takes the width of its picture.
    arrow->resize(21, arrow->height());
    strip->setPacer(&pacer);
    for (int pair = 0; pair < 5; ++pair) {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    EXPECT_EQ(strip->ScrollBoxCarrossel->position(), 10 * tileWidth);
}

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
    // The white order number stands on its dark tag, on the light card.
    QLabel *order = tiles<TCentralGatewayIconPanel>(strip).first()->LabelOrdem;
    const QPoint tag = order->mapTo(window, QPoint(2, order->height() / 2));
    EXPECT_EQ(window->grab().toImage().pixelColor(tag), QColor(0x3a, 0x4f, 0x63));
    screenshot(u"pages_centrais"_s);
    window->findChild<QPushButton *>(u"btnCentraisApagar"_s)->click();
    for (auto *tile : tiles<TCentralGatewayIconPanel>(strip))
        EXPECT_FALSE(tile->ImageBotaoExclui->isHidden());
    screenshot(u"pages_centrais_apagar"_s);
    // Escape acts on the shown page wherever the focus is.
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
    for (auto *tile : tiles<TCentralGatewayIconPanel>(strip))
        EXPECT_TRUE(tile->ImageBotaoExclui->isHidden());
    EXPECT_EQ(db->lcentrais.Count(), 5);
}

// With a large account any central is reached by its name in the search box; the search
// holds while the tiles are rebuilt, LIMPAR shows every central again.
TEST_F(PagesGuiTest, SearchReachesAnyCentralWithoutSteppingThroughTheStrip)
{
    TPanelCarrossel *strip = showCentrals(50, u"00-00-00-00-01-"_s);
    ASSERT_EQ(tiles<TCentralGatewayIconPanel>(strip).size(), 50);

    auto *search = window->findChild<QLineEdit *>(u"edtPesquisarCentrais"_s);
    ASSERT_NE(search, nullptr);
    search->setText(u"central 50"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(search, &enter);
    QList<TCentralGatewayIconPanel *> shown = tiles<TCentralGatewayIconPanel>(strip);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->central()->id, 50);
    EXPECT_TRUE(strip->ImageSetaDireita->isHidden());
    QApplication::processEvents();
    screenshot(u"pages_centrais_busca"_s);

    // A rebuild (a discovery answer, a rename) keeps the search.
    centrais->makeScrollBoxCentrais();
    EXPECT_EQ(tiles<TCentralGatewayIconPanel>(strip).size(), 1);
    search->setText(u"01-1"_s);
    window->findChild<QPushButton *>(u"btnPesquisarCentrais"_s)->click();
    EXPECT_EQ(tiles<TCentralGatewayIconPanel>(strip).size(), 10);
    EXPECT_FALSE(strip->ImageSetaDireita->isHidden());

    window->findChild<QPushButton *>(u"btnLimparCentrais"_s)->click();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(tiles<TCentralGatewayIconPanel>(strip).size(), 50);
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
    EXPECT_EQ(operations, QStringList{u"sync_central"_s});
    EXPECT_EQ(db->lcentrais.Count(), 1);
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
    openDevices(c);
    TPanelCarrossel *strip = dispositivos->PanelCarrosselDispositivos;
    ASSERT_EQ(tiles<TDispositivoGatewayIconPanel>(strip).size(), 5);
    EXPECT_FALSE(strip->ImageSetaDireita->isHidden());
    EXPECT_FALSE(
        window->findChild<QPushButton *>(u"btnDispositivosRegistrarCentral"_s)->isHidden());

    window->findChild<QPushButton *>(u"btnDispositivosApagar"_s)->click();
    for (auto *tile : tiles<TDispositivoGatewayIconPanel>(strip))
        EXPECT_EQ(tile->ImageBotaoExclui->isHidden(), tile->device()->mac <= 2)
            << tile->device()->mac;
    screenshot(u"pages_dispositivos"_s);

    auto *search = window->findChild<QLineEdit *>(u"edtPesquisarDispositivos"_s);
    search->setText(u"  TOMADA "_s);
    window->findChild<QPushButton *>(u"btnPesquisarDispositivos"_s)->click();
    QApplication::processEvents();
    EXPECT_EQ(tiles<TDispositivoGatewayIconPanel>(strip).size(), 2);
    EXPECT_TRUE(strip->ImageSetaDireita->isHidden());
    for (const QString &all : {u"*"_s, u"   "_s}) {
        search->setText(all);
        window->findChild<QPushButton *>(u"btnPesquisarDispositivos"_s)->click();
        QApplication::processEvents();
        EXPECT_EQ(tiles<TDispositivoGatewayIconPanel>(strip).size(), 5);
    }
}

TEST_F(PagesGuiTest, OpeningAndPickingDevices)
{
    TCentral *c = central(1, u"00-00-00-00-00-01"_s, true, 1);
    TDispositivos *blasterDevice = device(c, 30, u"IR Sala"_s, 4);
    Tiavs *blaster = db->addIrBlaster(c);
    blaster->id = 77;
    blaster->mac = 30;
    TDispositivos *plug = device(c, 10, u"Tomada Sala"_s);
    openDevices(c);
    auto tileOf = [this](const TDispositivos *d) {
        for (auto *tile :
             tiles<TDispositivoGatewayIconPanel>(dispositivos->PanelCarrosselDispositivos)) {
            if (tile->device() == d)
                return tile;
        }
        return static_cast<TDispositivoGatewayIconPanel *>(nullptr);
    };

    // A left click on a tile's background picks the device a replacement would replace.
    UserInput::click(tileOf(plug)->ImageFundo);
    EXPECT_EQ(dispositivos->workflow().objDispositivoSubstituicao, plug);

    // Opening an IR blaster selects it and its blaster and shows its remote controls.
    UserInput::doubleClick(tileOf(blasterDevice)->ImageFundo);
    EXPECT_EQ(program->session().current_dispositivo, blasterDevice);
    EXPECT_EQ(program->session().current_iav, blaster);
    EXPECT_EQ(window->currentPage(), MainPages::TabSheetControles);
}

TEST_F(PagesGuiTest, DeviceWaitDialogTakesARegistrationOnlyWhileShown)
{
    TCentral *c = central(3, u"00-00-00-00-00-03"_s, true, 1);
    Tusercentrallocal *link = db->addUserCentralLink();
    link->id = 3;
    link->central_id = 3;
    Tgerador *plug = db->addDeviceType();
    plug->nome = u"Plug On Off"_s;
    plug->tipo = 1;
    plug->device = 1;
    plug->versao = u"1"_s;
    plug->out_qtd = 1;
    c->IP = u"127.0.0.1"_s;
    openDevices(c);

    // The device presses its button while the dialog is shown.
    QTimer::singleShot(50, [&] {
        ASSERT_NE(dispositivos->waitDialog(), nullptr);
        EXPECT_TRUE(dispositivos->workflow().reconheceuDispositivo);
        fromCentral("REGISTERED: MAC%20 V%1 ID%1");
    });
    window->findChild<QPushButton *>(u"btnDispositivosAdicionar"_s)->click();
    ASSERT_EQ(c->ldispositivos.Count(), 1);
    EXPECT_EQ(dispositivos->waitDialog(), nullptr);
    EXPECT_EQ(tiles<TDispositivoGatewayIconPanel>(dispositivos->PanelCarrosselDispositivos).size(),
              1);

    // Nobody presses a button: the dialog times out, a late registration adds nothing.
    QTimer::singleShot(50, [&] { dispositivos->waitDialog()->tmrTimeout->start(1); });
    window->findChild<QPushButton *>(u"btnDispositivosAdicionar"_s)->click();
    EXPECT_FALSE(dispositivos->workflow().reconheceuDispositivo);
    fromCentral("REGISTERED: MAC%21 V%1 ID%1");
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(c->ldispositivos.Count(), 1);
}

TEST_F(PagesGuiTest, EveryEndOfTheDeviceWaitSaysWhatHappened)
{
    ASSERT_TRUE(TranslateMessages(0));
    STR_CARGA_NOVA = u"Carga Nova "_s;
    TCentral *c = central(3, u"00-00-00-00-00-03"_s, true, 1);
    Tusercentrallocal *link = db->addUserCentralLink();
    link->id = 3;
    link->central_id = 3;
    Tgerador *plug = db->addDeviceType();
    plug->nome = u"Plug On Off"_s;
    plug->tipo = 1;
    plug->device = 1;
    plug->versao = u"1"_s;
    plug->out_qtd = 1;
    device(c, 20, u"Tomada Sala"_s);
    c->IP = u"127.0.0.1"_s;
    openDevices(c);
    auto *adicionar = window->findChild<QPushButton *>(u"btnDispositivosAdicionar"_s);

    // The dialog counts the seconds it has waited and offers a way out; nobody announces a
    // device, and its time-out ends with a message.
    QString counted;
    QTimer::singleShot(50, [&] {
        Twaitdevices *dialog = dispositivos->waitDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->btnCancelar->isVisible());
        EXPECT_EQ(dialog->lblContagem->text(), MSG_TEMPO_ESPERA.arg(0).arg(20));
        dialog->tmrContagem->start(5);
        waitUntil([&] { return dialog->lblContagem->text() == MSG_TEMPO_ESPERA.arg(3).arg(20); });
        counted = dialog->lblContagem->text();
        dialog->tmrContagem->stop();
        QDir().mkpath(TestPaths::buildDir() + u"/screenshots"_s);
        dialog->grab().save(TestPaths::buildDir() + u"/screenshots/device_wait_dialog.png"_s);
        dialog->tmrTimeout->start(1);
    });
    adicionar->click();
    EXPECT_EQ(counted, MSG_TEMPO_ESPERA.arg(3).arg(20));
    ASSERT_EQ(messages, QStringList{MSG_NENHUM_DISPOSITIVO_ANUNCIADO.arg(20)});
    saveMessageShot(window, messages.last(), QMessageBox::Warning,
                    u"device_wait_no_announcement"_s);

    // CANCELAR is the user's own choice: it ends the wait without a message.
    QTimer::singleShot(50, [&] { dispositivos->waitDialog()->btnCancelar->click(); });
    adicionar->click();
    EXPECT_EQ(dispositivos->waitDialog(), nullptr);
    EXPECT_EQ(messages.size(), 1);

    // The device that announces itself is already at the central: nothing is added, and the
    // message says which device it is.
    QTimer::singleShot(50, [&] { fromCentral("REGISTERED: MAC%20 V%1 ID%1"); });
    adicionar->click();
    EXPECT_EQ(c->ldispositivos.Count(), 1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.last(), MSG_DISPOSITIVO_JA_CADASTRADO.arg(20).arg(u"Tomada Sala"_s));
    saveMessageShot(window, messages.last(), QMessageBox::Warning,
                    u"device_wait_duplicate_address"_s);
}

TEST_F(PagesGuiTest, RegisteringAtACentralThatIsOffShowsTheWaitThenAMessage)
{
    ASSERT_TRUE(TranslateMessages(0));
    TCentral *c = central(4, u"00-00-00-00-00-04"_s, true, 1);
    c->IP = u"127.0.0.1"_s; // nothing there connects back
    openDevices(c);

    // What the wait pop-up shows while the program waits for the central.
    QStringList shown;
    pacer.onWait = [&](int) {
        TfrmAbout *about = window->frmAbout();
        if (!about->isVisible())
            return;
        shown << about->Text1->text() + u" | "_s + about->Detail->text();
        if (shown.size() == 3) {
            QDir().mkpath(TestPaths::buildDir() + u"/screenshots"_s);
            about->grab().save(TestPaths::buildDir() +
                               u"/screenshots/registrar_waiting_for_central.png"_s);
        }
    };
    window->findChild<QPushButton *>(u"btnDispositivosRegistrarCentral"_s)->click();
    pacer.onWait = nullptr;

    const QString waiting = MSG_AGUARDANDO_CENTRAL.arg(c->nome) + u" | "_s;
    ASSERT_EQ(shown.size(), 13);
    EXPECT_EQ(shown.first(), waiting + MSG_TEMPO_ESPERA.arg(2).arg(15));
    EXPECT_EQ(shown.last(), waiting + MSG_TEMPO_ESPERA.arg(14).arg(15));
    EXPECT_FALSE(window->frmAbout()->isVisible());
    ASSERT_EQ(messages, QStringList{MSG_CENTRAL_NAO_RESPONDEU.arg(c->nome)});
    saveMessageShot(window, messages.last(), QMessageBox::Critical,
                    u"registrar_central_did_not_answer"_s);
}

// CANCELAR on that wait ends it at the step it is pressed in, with no error box: the user
// chose to stop. Meanwhile only the pop-up takes input.
TEST_F(PagesGuiTest, CancellingTheWaitForACentralThatIsOffEndsItWithoutAMessage)
{
    ASSERT_TRUE(TranslateMessages(0));
    TCentral *c = central(4, u"00-00-00-00-00-04"_s, true, 1);
    c->IP = u"127.0.0.1"_s; // nothing there connects back
    openDevices(c);

    TfrmAbout *about = window->frmAbout();
    int shownSteps = 0;
    pacer.onWait = [&](int) {
        if (!about->isVisible())
            return;
        EXPECT_EQ(QGuiApplication::modalWindow(), about->windowHandle());
        if (++shownSteps == 3)
            about->findChild<QPushButton *>(u"btnCancelarEspera"_s)->click();
    };
    window->findChild<QPushButton *>(u"btnDispositivosRegistrarCentral"_s)->click();
    pacer.onWait = nullptr;

    EXPECT_EQ(shownSteps, 3);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(c->objetivo, -1);
}

TEST_F(PagesGuiTest, ACentralNotOnTheLanSaysSoAndOffersNoRegistration)
{
    ASSERT_TRUE(TranslateMessages(0));
    auto *adicionar = window->findChild<QPushButton *>(u"btnDispositivosAdicionar"_s);
    auto *registrar = window->findChild<QPushButton *>(u"btnDispositivosRegistrarCentral"_s);
    auto *notice = window->findChild<QLabel *>(u"lblDispositivosForaDaRede"_s);
    ASSERT_NE(notice, nullptr);

    TCentral *off = central(5, u"00-00-00-00-00-05"_s, false, 1);
    device(off, 30, u"Tomada Varanda"_s);
    openDevices(off);
    EXPECT_FALSE(adicionar->isVisible());
    EXPECT_FALSE(registrar->isVisible());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), MSG_CENTRAL_FORA_DA_REDE);
    screenshot(u"pages_dispositivos_fora_da_rede"_s);

    TCentral *on = central(6, u"00-00-00-00-00-06"_s, true, 2);
    openDevices(on);
    EXPECT_TRUE(adicionar->isVisible());
    EXPECT_TRUE(registrar->isVisible());
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(PagesGuiTest, ATimedWaitPopUpCountsItsSeconds)
{
    ASSERT_TRUE(TranslateMessages(0));
    TfrmAbout *about = window->frmAbout();
    show(MainPages::TabSheetCentrais);

    // The search for centrals waits 3 s behind the pop-up, which counts the seconds.
    window->findChild<QPushButton *>(u"btnCentraisReconhecer"_s)->click();
    ASSERT_TRUE(about->isVisible());
    EXPECT_EQ(about->Text1->text(), MSG_PROCURANDO_CENTRAIS);
    EXPECT_EQ(about->Detail->text(), MSG_TEMPO_ESPERA.arg(0).arg(3));
    about->tmrDecorrido->setInterval(5);
    ASSERT_TRUE(
        waitUntil([&] { return about->Detail->text() == MSG_TEMPO_ESPERA.arg(2).arg(3); }, 2000));
    QDir().mkpath(TestPaths::buildDir() + u"/screenshots"_s);
    about->grab().save(TestPaths::buildDir() + u"/screenshots/wait_popup_counting.png"_s);

    // An operation's own progress takes the place of the count.
    window->setWaitDetail(u"3 / 50"_s);
    waitUntil([] { return false; }, 30);
    EXPECT_EQ(about->Detail->text(), u"3 / 50"_s);
    window->closeWait();
    EXPECT_FALSE(about->tmrDecorrido->isActive());

    // A wait of 2 s or less shows no count.
    window->showWaitTimed(MSG_PROCURANDO_CENTRAIS, 2000);
    EXPECT_TRUE(about->Detail->isHidden());
    window->closeWait();
}

TEST_F(PagesGuiTest, ClosingTheWindowDuringTheDeviceWaitEndsTheWait)
{
    ASSERT_TRUE(TranslateMessages(0));
    TCentral *c = central(7, u"00-00-00-00-00-07"_s, true, 1);
    c->IP = u"127.0.0.1"_s;
    openDevices(c);

    // While the dialog waits, the page's controls take no clicks; a close request of the
    // window is not dropped: it ends the wait at once and the window closes.
    bool controlsEnabled = true;
    bool closed = false;
    QTimer::singleShot(50, [&] {
        ASSERT_NE(dispositivos->waitDialog(), nullptr);
        controlsEnabled = window->centralWidget()->isEnabled();
        closed = window->close();
    });
    QElapsedTimer took;
    took.start();
    window->findChild<QPushButton *>(u"btnDispositivosAdicionar"_s)->click();
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_FALSE(controlsEnabled);
    EXPECT_TRUE(closed);
    EXPECT_EQ(dispositivos->waitDialog(), nullptr);
    EXPECT_FALSE(messages.contains(MSG_NENHUM_DISPOSITIVO_ANUNCIADO.arg(20)));
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    EXPECT_FALSE(window->isVisible());
}

} // namespace
