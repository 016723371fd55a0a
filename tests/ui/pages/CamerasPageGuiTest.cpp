/*
 * Exercises the cameras page of the assembled window against a CameraSimulator that plays two
 * cameras on loopback addresses, listening on the broadcast address and ports taken from the
 * program's own camera link. SetUp builds a database with one central, a user-central link and a
 * camera icon, makes that central current and starts the simulator. The tests search through the
 * page's button and wait for both cameras to be listed, inspect and delete carousel tiles, check
 * when the right arrow appears, and drive the address dialog. Helpers press buttons by object
 * name, collect the parented camera tiles, and save screenshots under the build folder.
 */
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "lan/LanCameraLink.h"
#include "model/EstruturaDeDados.h"
#include "pages/frame/MainPages.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "tests/ui/MessageShot.h"
#include "tools/camerasim/CameraSimulator.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/CameraGatewayIconPanel.h"
#include "ui/pages/CamerasPage.h"
#include "ui/pages/Tconfirmboxcamerafrm.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kFirst = u"00:12:41:a2:3c:01"_s;
const QString kSecond = u"00:12:41:a2:3c:02"_s;

// The cameras page of the assembled program with an opened central, and two simulated
// cameras on loopback (127.0.0.2 and 127.0.0.3) that hear the program's requests on its
// loopback "broadcast" address.
class CamerasPageGuiTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        LB_CAMERA_DEVICE = u"Câmera "_s;
        state.settings.sistema = u"0"_s;
        state.VersaoFull = true;
        // Every HTTP request gets a 500 answer.
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        setProgramFolder(TestPaths::programDir());
        // Tiles take their pictures from the shipped program folder.
        ControlPictures::setFolder(TestPaths::programDir() + u"/images/"_s);
        window->resize(1024, 700);
        db = &program->session().newDatabase({2, 0});
        TCentral *central = db->addCentral();
        central->id = 3;
        central->nome = u"Showroom"_s;
        Tusercentrallocal *link = db->addUserCentralLink();
        link->id = 3;
        link->central_id = 3;
        Ticone *icon = db->addIcon();
        icon->id = 7;
        icon->arquivo = u"icon_camera.png"_s;
        program->session().current_central = central;
        page = &program->camerasPage();

        // The simulator listens where the program sends, using the link's own broadcast address
        // and ports.
        const LanEndpoints &lan = program->cameraLink().endpoints();
        CameraSimOptions options;
        // Each camera is parsed from a comma-separated MAC, label and loopback address; the two
        // addresses become the tile captions.
        options.cameras = {*parseCamera(kFirst + u",Portao,127.0.0.2"_s),
                           *parseCamera(kSecond + u",Garagem,127.0.0.3"_s)};
        options.broadcastListen = QHostAddress(lan.broadcastAddress);
        options.cameraPort = lan.cameraPort;
        options.answerPort = lan.cameraListenPort;
        cameras = std::make_unique<CameraSimulator>(options, nullptr);
        QString error;
        // A failed start prints the simulator's error and aborts SetUp.
        ASSERT_TRUE(cameras->start(&error)) << error.toStdString();
    }

    void TearDown() override
    {
        ControlPictures::setFolder({});
        ClearMessages();
    }

    TCentral *central() { return program->session().current_central; }

    QList<TCameraGatewayIconPanel *> tiles()
    {
        QList<TCameraGatewayIconPanel *> found;
        for (QWidget *w : page->PanelCarrosselCameras->ScrollBoxCarrossel->tiles()) {
            // Widgets that are not camera tiles, or have no parent, are left out of the count.
            if (auto *t = qobject_cast<TCameraGatewayIconPanel *>(w); t && t->parent())
                found.append(t);
        }
        return found;
    }

    void screenshot(QWidget *w, const QString &name)
    {
        const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
        // Creates the screenshots folder if it is missing; grab then saves the widget as a PNG.
        QDir().mkpath(folder);
        w->grab().save(folder + u"/"_s + name + u".png"_s);
    }

    void press(const QString &button)
    {
        window->findChild<QPushButton *>(button)->click();
        // Lets the work queued by the click run before the test goes on.
        QApplication::processEvents();
    }

    // Searches as the user does, and waits for both cameras' answers.
    void search()
    {
        press(u"btnCameraReconhecer"_s);
        // An assert in a helper only returns from the helper, which is why callers wrap search in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitUntil([this] { return central()->lcameras.Count() == 2; }));
        // Rebuilds the tiles from the central's camera list now holding both answers.
        page->makeScrollBoxCameras(true);
        QApplication::processEvents();
    }

    TBancoDados *db = nullptr;
    CamerasPage *page = nullptr;
    std::unique_ptr<CameraSimulator> cameras;
};

TEST_F(CamerasPageGuiTest, SearchShowsATileForEveryCameraThatAnswered)
{
    program->frame().flow().run(NavigationAction::GoCameras);
    window->show();
    ASSERT_EQ(window->currentPage(), MainPages::TabCameras);
    ASSERT_NO_FATAL_FAILURE(search());

    QStringList captions;
    for (TCameraGatewayIconPanel *tile : tiles())
        captions << tile->Text();
    // One caption per answering camera, in address order.
    EXPECT_EQ(captions, (QStringList{u"Câmera 127.0.0.2"_s, u"Câmera 127.0.0.3"_s}));
    EXPECT_FALSE(tiles().first()->ImageIcone->picture().isNull());
    // Two tiles leave the right arrow hidden; the next test shows it appearing at five.
    EXPECT_FALSE(page->PanelCarrosselCameras->ImageSetaDireita->isVisible());
    screenshot(window, u"cameras_page"_s);

    // "APAGAR" shows the delete markers; a never uploaded camera leaves at once.
    press(u"btnCameraApagar"_s);
    ASSERT_TRUE(tiles().first()->ImageBotaoExclui->isVisible());
    // The camera was never uploaded, so deleting removes both its tile and its entry in the
    // central's list without further questions.
    tiles().first()->ImageBotaoExclui->clicked();
    QApplication::processEvents();
    ASSERT_EQ(tiles().size(), 1);
    EXPECT_EQ(central()->lcameras.Count(), 1);
}

TEST_F(CamerasPageGuiTest, TheRightArrowShowsFromTheFifthCamera)
{
    window->show();
    // The first pass fills the list to four; the second adds only the one camera missing for five,
    // then the page is opened again each time.
    for (int count : {4, 5}) {
        while (central()->lcameras.Count() < count) {
            const int n = central()->lcameras.Count() + 1;
            auto *camera = db->create<TCameraJSONRecognized>();
            camera->id = n;
            // The MAC ends in the camera number, for example n = 5 gives "00:12:41:00:00:05".
            camera->NetWorkNetCommon.mac = u"00:12:41:00:00:0%1"_s.arg(n);
            camera->CentralPai = central();
            central()->lcameras.Add(camera);
        }
        program->frame().flow().run(NavigationAction::GoCameras);
        // The arrow is visible only on the pass with five cameras.
        EXPECT_EQ(page->PanelCarrosselCameras->ImageSetaDireita->isVisible(), count == 5) << count;
        EXPECT_EQ(tiles().size(), count);
    }
}

TEST_F(CamerasPageGuiTest, TheAddressDialogMovesTheCameraOrKeepsItsAddress)
{
    window->goToPage(MainPages::TabCameras);
    window->show();
    ASSERT_NO_FATAL_FAILURE(search());
    TCameraJSONRecognized *camera = tiles().first()->Camera();
    ASSERT_EQ(camera->NetWorkNetCommon.HostIP, u"127.0.0.2"_s);

    ASSERT_TRUE(TranslateMessages(0));
    // Set again after the translation so the tile captions keep this prefix.
    LB_CAMERA_DEVICE = u"Câmera "_s;
    QStringList seen;
    // The double-click below opens the dialog, which runs its own loop; the zero timer makes these
    // steps run inside that loop.
    QTimer::singleShot(0, page, [&] {
        Tconfirmboxcamerafrm *dialog = page->addressDialog();
        ASSERT_TRUE(dialog);
        seen << dialog->edtIP->text();
        // Not a dotted IPv4 address: refused with a message saying so, the old address is
        // back, the dialog stays.
        dialog->edtIP->setText(u"127.0.0"_s);
        // "127.0.0" has only three parts, so the change is refused.
        dialog->btnCameraAlterar->click();
        // Records the address after the refusal and whether the dialog is still shown.
        seen << dialog->edtIP->text() << (dialog->isVisible() ? u"open"_s : u"closed"_s);
        EXPECT_EQ(messages, QStringList{MSG_CAMERA_IP_INVALIDO.arg(u"127.0.0"_s)});
        screenshot(dialog, u"cameras_address_dialog"_s);
        saveMessageShot(dialog, messages.value(0), QMessageBox::Warning,
                        u"cameras_address_invalid_message"_s);
        // A full dotted address is accepted and closes the dialog.
        dialog->edtIP->setText(u"127.0.0.9"_s);
        dialog->btnCameraAlterar->click();
    });
    PictureBox *picture = tiles().first()->ImageFundo;
    const QPointF at(picture->rect().center());
    QMouseEvent click(QEvent::MouseButtonDblClick, at, picture->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &click);

    // The address at opening, the address restored after the refusal, and the dialog still open.
    EXPECT_EQ(seen, (QStringList{u"127.0.0.2"_s, u"127.0.0.2"_s, u"open"_s}));
    EXPECT_EQ(page->addressDialog(), nullptr);
    EXPECT_EQ(camera->NetWorkNetCommon.HostIP, u"127.0.0.9"_s);
    // The stream URL is rebuilt around the new address.
    EXPECT_EQ(camera->URL, u"rtsp://127.0.0.9:554/user=admin&password=&channel=1&stream=0.sdp"_s);
    // The camera took the change and answers from its new address.
    EXPECT_TRUE(waitUntil(
        [this] { return cameras->lines().join(u'\n').contains(u"applied: now at 127.0.0.9"_s); }));

    // "CANCELAR" changes nothing.
    QTimer::singleShot(0, page, [&] {
        page->addressDialog()->edtIP->setText(u"127.0.0.20"_s);
        page->addressDialog()->btnCameraCancelar->click();
    });
    // Calls the double-click handler directly to open the dialog a second time.
    page->ScrollBoxCamerasOnDblClick(camera);
    EXPECT_EQ(camera->NetWorkNetCommon.HostIP, u"127.0.0.9"_s);
}

} // namespace
