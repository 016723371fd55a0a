/*
 * Checks the assembled main window in full mode for wiring gaps. Every shown button, pointing-hand
 * picture and enabled menu action must be live; every signal CentralLink declares itself must be
 * connected, as must the camera answer signal and the timeout of every named timer. SetUp switches
 * on the alpha parameters and makes a new active central current before the window is shown, so
 * the pages show as many controls as they can. A third test puts two IR blasters and a plug on
 * that central, then follows a tile's context menu to the IR blaster page and back. SignalPeek and
 * the connected template let the tests ask QObject whether a signal has a receiver.
 */
#include "app/RunState.h"
#include "lan/CentralLink.h"
#include "lan/LanCameraLink.h"
#include "lan/LanSide.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainFrameFlow.h"
#include "pages/frame/MainPages.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/MainPageTable.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/WindowFrame.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMetaMethod>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Read once from the page table; the first test uses each index both for goToPage and as the tab
// index into pgcBody.
const int kShippedPages = int(mainPageTable().size());

// Whether anything is connected to a signal of an object (QObject keeps that to itself
// and its subclasses).
struct SignalPeek : QObject
{
    // isSignalConnected is protected in QObject. Taking its address through the derived SignalPeek
    // is allowed, and the resulting member pointer can then be applied to any QObject, not only to
    // a SignalPeek.
    static bool connected(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&SignalPeek::isSignalConnected))(signal);
    }
};

// Lets a test name the signal by member-function pointer, as in &QTimer::timeout, instead of
// building the QMetaMethod itself.
template <class Func>
bool connected(const QObject *object, Func signal)
{
    return SignalPeek::connected(object, QMetaMethod::fromSignal(signal));
}

// The assembled program in full mode with an opened central that answered on the LAN, so
// that every page shows all it can show.
class AssembledWindowTest : public LoopbackWindowTest
{
protected:
    // The sistema and full-version settings are set before openWindow so that the assembly sees
    // them. The loopback server answers every request with 500.
    void SetUp() override
    {
        state.settings.sistema = u"0"_s;
        state.VersaoFull = true;
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        Session &session = program->session();
        // The alpha parameters are set on the session, then pushed to the frame by SetParametros
        // so the pages can show the controls they gate.
        session.current_parametros.alfa_atualiza_ordem_central = true;
        session.current_parametros.alfa_atualiza_firmware = true;
        session.current_parametros.alfa_substitui_dispositivo = true;
        program->frame().SetParametros();
        // The central is active, has enviar_configuracoes set, and is made current before the
        // window is shown.
        TCentral *central = session.newDatabase({}).addCentral();
        central->ativo = true;
        central->enviar_configuracoes = true;
        session.current_central = central;
        window->show();
    }
};

// Collects the name of every offending object instead of stopping at the first one, so a single
// failure message lists them all.
TEST_F(AssembledWindowTest, EveryShownControlHasAReceiver)
{
    QStringList dead;
    for (int page = 0; page < kShippedPages; ++page) {
        // processEvents after goToPage lets the page show or hide its controls before their
        // visibility is read.
        window->goToPage(page);
        QApplication::processEvents();
        QWidget *sheet = window->pgcBody->widget(page);
        for (QAbstractButton *button : sheet->findChildren<QAbstractButton *>()) {
            // A shown button works: none is left disabled, none lacks a receiver.
            if (button->isVisibleTo(window) &&
                (!button->isEnabled() || !connected(button, &QAbstractButton::clicked)))
                dead << button->objectName();
        }
        // A picture only counts as a button when it carries the pointing-hand cursor; plain
        // pictures may lack a receiver.
        for (PictureBox *picture : sheet->findChildren<PictureBox *>()) {
            // Pictures that act as buttons carry the pointing hand.
            if (picture->isVisibleTo(window) &&
                picture->cursor().shape() == Qt::PointingHandCursor &&
                !connected(picture, &PictureBox::clicked))
                dead << picture->objectName();
        }
    }
    // Menus are checked once for the whole window, not per page. An action is flagged only when it
    // is both visible and enabled.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (action->isVisible() && action->isEnabled() &&
                !connected(action, &QAction::triggered))
                dead << menu->objectName() + u"/"_s + action->objectName();
        }
    }
    EXPECT_TRUE(dead.isEmpty()) << dead.join(u", "_s).toStdString();
}

TEST_F(AssembledWindowTest, EveryAnswerOfTheCentralsAndEveryTimerHasAReceiver)
{
    const CentralLink &link = program->lan().link();
    const QMetaObject &meta = CentralLink::staticMetaObject;
    // Starting at methodOffset skips the signals inherited from QObject, such as destroyed, which
    // need no receiver; only CentralLink's own signals are checked.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod signal = meta.method(i);
        if (signal.methodType() == QMetaMethod::Signal) {
            EXPECT_TRUE(SignalPeek::connected(&link, signal)) << signal.name().toStdString();
        }
    }
    EXPECT_TRUE(connected(&program->cameraLink(), &CameraLink::cameraAnswered));
    // Unnamed timers are skipped; only timers with an object name must have a receiver on timeout.
    for (QTimer *timer : window->findChildren<QTimer *>()) {
        if (!timer->objectName().isEmpty()) {
            EXPECT_TRUE(connected(timer, &QTimer::timeout)) << timer->objectName().toStdString();
        }
    }
}

// Each IR blaster is entered twice with the same mac and name: once as a device of type 4 and once
// as an IR blaster record. The plug is a type 1 device at mac 20. Tiles are then found by the
// names dispositivo_<mac>, and the IR page tiles by iav_<mac>.
TEST_F(AssembledWindowTest, AnIrBlastersTileMenuLeadsToTheCentralsIrBlasters)
{
    Session &session = program->session();
    TBancoDados &db = *session.current_bancodados();
    TCentral *central = session.current_central;
    for (int mac : {2, 17}) {
        TDispositivos *device = db.addDevice(central);
        device->tipo = 4;
        device->mac = mac;
        device->nome = u"IR Blaster "_s + QString::number(mac);
        Tiavs *blaster = db.addIrBlaster(central);
        blaster->mac = mac;
        blaster->nome = device->nome;
    }
    TDispositivos *plug = db.addDevice(central);
    plug->tipo = 1;
    plug->mac = 20;
    program->frame().flow().goDispositivos();
    auto *body = window->findChild<QTabWidget *>(u"pgcBody"_s);
    ASSERT_EQ(body->currentIndex(), MainPages::TabSheetDispositivos);

    auto *menu = window->findChild<QMenu *>(u"pmDispositivos"_s);
    auto *item = menu->findChild<QAction *>(u"pmiIAVs"_s);
    ASSERT_NE(item, nullptr);
    // Emits the context-menu request on the tile's background picture directly, instead of
    // simulating a right click, then processes events so the menu can open.
    const auto openMenu = [&](const QString &tile) {
        auto *background =
            window->findChild<QWidget *>(tile)->findChild<PictureBox *>(u"ImageFundo"_s);
        emit background->customContextMenuRequested(QPoint(10, 10));
        QApplication::processEvents();
    };
    // A plug's tile does not offer the IR blasters.
    openMenu(u"dispositivo_20"_s);
    EXPECT_FALSE(item->isVisible());
    // Closes the plug's menu before the same menu is opened again for the blaster's tile.
    menu->close();

    openMenu(u"dispositivo_17"_s);
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(item->isVisible());
    // mkpath also succeeds when the folder already exists. The two grabs go there for viewing by
    // eye and do not affect the result.
    const QString shots = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(shots);
    menu->grab().save(shots + u"/iav_tile_menu.png"_s);
    // trigger runs the action's handler. The menu is closed and events are processed before the
    // page index is read.
    item->trigger();
    menu->close();
    QApplication::processEvents();
    ASSERT_EQ(body->currentIndex(), MainPages::TabSheetIAV);
    auto *strip = window->findChild<QWidget *>(u"PanelCarrosselIAVs"_s);
    EXPECT_NE(strip->findChild<QWidget *>(u"iav_2"_s), nullptr);
    EXPECT_NE(strip->findChild<QWidget *>(u"iav_17"_s), nullptr);
    window->grab().save(shots + u"/iav_page.png"_s);

    // Back where the page was opened from.
    window->findChild<QAbstractButton *>(u"btnIAVVoltar"_s)->click();
    // The back button returns to the devices page the IR page was opened from.
    EXPECT_EQ(body->currentIndex(), MainPages::TabSheetDispositivos);
}

} // namespace
