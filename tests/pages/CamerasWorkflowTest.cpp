/*
 * Tests the cameras workflow against a fake camera link and a view that records rebuilds, on top
 * of the pages fixture's session, database, UI and pacer. Each test builds a workflow over the
 * opened central (the showroom) and drives it with camera answers, searches, deletions and address
 * changes. It then checks the central's camera list, the view's rebuild requests, the pacer's
 * waits and the messages shown. The last test starts the cloud simulator and runs an upload sweep
 * to see a new camera stored and a deleted one dropped.
 */
#include "PagesFixture.h"

#include "app/Messages.h"
#include "cloud/CentralSweep.h"
#include "lan/CameraLink.h"
#include "pages/cameras/CamerasView.h"
#include "pages/cameras/CamerasWorkflow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A camera link that sends nothing: it records the requests and answers as told.
class RecordingCameraLink final : public CameraLink
{
public:
    // Counts each search request and returns searchResult, so a test can make the send succeed or
    // fail (20 and 0 are used below).
    int DoSendReconhecerCamera() override
    {
        ++searches;
        return searchResult;
    }
    // Sends nothing: it keeps the HostIP each change request carried and returns changeResult,
    // which the address test switches between 351 and -351.
    int DoSendModificarCamera(const TCameraJSONRecognized &camera) override
    {
        changes.append(camera.NetWorkNetCommon.HostIP);
        return changeResult;
    }

    int searches = 0;
    int searchResult = 20;
    QStringList changes; // the address each change request carried
    int changeResult = 351;
};

class RecordingCamerasView final : public CamerasView
{
public:
    // Keeps each rebuild's scrollToEnd flag, so tests can count rebuilds and see whether they
    // scroll to the end.
    void makeScrollBoxCameras(bool scrollToEnd) override { rebuilds.append(scrollToEnd); }
    QList<bool> rebuilds;
};

// Builds a camera's answer to a network search. Only the MAC and address vary; the other fixed
// values are the ones the first test expects copied onto the new record.
CameraAnswer answerOf(const QString &mac, const QString &ip)
{
    CameraAnswer a;
    a.Name = u"IPC"_s;
    a.Ret = 100;
    a.SessionID = u"0x1F"_s;
    a.GateWay = u"192.168.1.1"_s;
    a.HostIP = ip;
    a.Submask = u"255.255.255.0"_s;
    a.HostName = u"LocalHost"_s;
    a.MAC = mac;
    a.MonMode = u"TCP"_s;
    a.TransferPlan = u"Quality"_s;
    a.HttpPort = 80;
    a.MaxBps = 0;
    a.SSLPort = 8443;
    a.TCPMaxConn = 10;
    a.UseHSDownLoad = true;
    return a;
}

class CamerasWorkflowTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // The labels are set because the new camera's display name and the search pop-up's text
        // are checked against them.
        LB_CAMERA_DEVICE = u"Câmera "_s;
        LB_CAMERA_PROCURANDO = u"Procurando câmeras na rede..."_s;
        session.current_central = showroom();
    }

    // A fresh workflow on each call. It shares the fixture's services, link and view, so what the
    // fakes record outlives any one workflow.
    CamerasWorkflow workflow() { return CamerasWorkflow(services(), cameras, view); }

    RecordingCameraLink cameras;
    RecordingCamerasView view;
};

TEST_F(CamerasWorkflowTest, AnAnswerBecomesANewCameraOfTheOpenedCentral)
{
    CamerasWorkflow w = workflow();
    TCameraJSONRecognized *camera =
        w.add_new_camera(answerOf(u"00:12:41:a2:3c:01"_s, u"192.168.1.10"_s));
    ASSERT_TRUE(camera);
    const TCameraJSONNetWorkNetCommon &net = camera->NetWorkNetCommon;
    EXPECT_EQ(camera->NomeApresentacao, u"Câmera 192.168.1.10"_s);
    EXPECT_EQ(camera->URL,
              u"rtsp://192.168.1.10:554/user=admin&password=&channel=1&stream=0.sdp"_s);
    // The answer's lower-case MAC is stored in upper case.
    EXPECT_EQ(net.mac, u"00:12:41:A2:3C:01"_s);
    // Id 0 with modificado set is a new row waiting for its first upload.
    EXPECT_EQ(camera->id, 0);
    EXPECT_TRUE(camera->modificado);
    // Taken from the opened central's user link; a central without one gives -1, as a later test
    // checks.
    EXPECT_EQ(camera->UserCentralLocal, 3);
    EXPECT_EQ(camera->CentralPai, showroom());
    EXPECT_EQ(camera->IconesID, 7); // the catalogue has no camera row
    EXPECT_EQ(camera->TipoCamera, 200);
    EXPECT_EQ(camera->Channel, 1);
    EXPECT_EQ(camera->User, u"admin"_s);
    EXPECT_TRUE(camera->Password.isEmpty());
    EXPECT_EQ(camera->Name, u"IPC"_s);
    EXPECT_EQ(camera->Ret, 100);
    EXPECT_EQ(camera->SessionID, u"0x1F"_s);
    EXPECT_EQ(net.GateWay, u"192.168.1.1"_s);
    EXPECT_EQ(net.Submask, u"255.255.255.0"_s);
    EXPECT_EQ(net.TCPPort, 554);
    EXPECT_EQ(net.UDPPort, 34569);
    EXPECT_EQ(net.HttpPort, 80);
    EXPECT_EQ(net.SSLPort, 8443);
    EXPECT_EQ(net.TCPMaxConn, 10);
    EXPECT_TRUE(net.UseHSDownLoad);
    EXPECT_EQ(showroom()->lcameras.Count(), 1);
    EXPECT_TRUE(view.rebuilds.isEmpty()); // the search's timer shows it
}

TEST_F(CamerasWorkflowTest, TheCatalogueCameraRowGivesTheIcon)
{
    // Two catalogue rows of camera type 200, versions "1" and "0". The test expects the icon of
    // the version "0" row, 15.
    for (const auto &[versao, icon] : {std::pair{u"1"_s, 99}, std::pair{u"0"_s, 15}}) {
        Tgerador *row = db.addDeviceType();
        row->tipo = 200;
        row->versao = versao;
        row->icones_id = icon;
    }
    CamerasWorkflow w = workflow();
    EXPECT_EQ(w.add_new_camera(answerOf(u"00:12:41:A2:3C:01"_s, u"10.0.0.5"_s))->IconesID, 15);
}

TEST_F(CamerasWorkflowTest, OnlyLiveCamerasOfTheSameMacCount)
{
    CamerasWorkflow w = workflow();
    // Two cameras, the second answering twice, once in lower case: two records.
    w.add_new_camera(answerOf(u"00:12:41:A2:3C:01"_s, u"10.0.0.5"_s));
    w.add_new_camera(answerOf(u"00:12:41:A2:3C:02"_s, u"10.0.0.6"_s));
    // A repeat of a live camera's MAC, compared without regard to case, returns null and adds no
    // record.
    EXPECT_FALSE(w.add_new_camera(answerOf(u"00:12:41:a2:3c:02"_s, u"10.0.0.6"_s)));
    ASSERT_EQ(showroom()->lcameras.Count(), 2);

    // A camera waiting for its deletion that answers again is added anew.
    TCameraJSONRecognized *deleted = showroom()->lcameras.Items(0);
    // A negative id with modificado set is a camera waiting for its deletion upload; its MAC no
    // longer counts as taken.
    deleted->id = -40;
    deleted->modificado = true;
    TCameraJSONRecognized *again =
        w.add_new_camera(answerOf(u"00:12:41:a2:3c:01"_s, u"10.0.0.5"_s));
    ASSERT_TRUE(again);
    EXPECT_NE(again, deleted);
    EXPECT_EQ(showroom()->lcameras.Count(), 3);
    // camerasForTiles leaves out the pending deletion, so only the second camera and the re-added
    // one show, in list order.
    EXPECT_EQ(w.camerasForTiles(),
              (QList<TCameraJSONRecognized *>{showroom()->lcameras.Items(1), again}));
}

TEST_F(CamerasWorkflowTest, AnswersWithoutAnOpenedCentralAreIgnored)
{
    // With no opened central an answer has nowhere to go.
    session.current_central = nullptr;
    CamerasWorkflow w = workflow();
    EXPECT_FALSE(w.add_new_camera(answerOf(u"00:12:41:A2:3C:01"_s, u"10.0.0.5"_s)));
    EXPECT_EQ(showroom()->lcameras.Count(), 0);
    EXPECT_EQ(w.liveCameraCount(), 0);
}

TEST_F(CamerasWorkflowTest, ACentralWithoutALinkLeavesTheCameraUnderNone)
{
    // Added with no user link, so the camera made under it gets UserCentralLocal -1.
    TCentral *other = db.addCentral();
    other->id = 77;
    session.current_central = other;
    CamerasWorkflow w = workflow();
    EXPECT_EQ(w.add_new_camera(answerOf(u"00:12:41:A2:3C:01"_s, u"10.0.0.5"_s))->UserCentralLocal,
              -1);
}

TEST_F(CamerasWorkflowTest, SearchWaitsBehindThePopUpThenRebuildsAtTheEnd)
{
    // One run with a send that succeeds (20) and one with a send that fails (0). Clearing every
    // recorder first keeps each run's checks to its own calls.
    for (const int sent : {20, 0}) {
        cameras.searchResult = sent;
        view.rebuilds.clear();
        ui.waitTexts.clear();
        ui.waitTimes.clear();
        pacer.clear();
        CamerasWorkflow w = workflow();
        w.btnCameraReconhecerClick();
        // A failed send changes nothing: the pop-up runs its time, the strip is rebuilt.
        EXPECT_EQ(ui.waitTexts, QStringList{u"Procurando câmeras na rede..."_s});
        EXPECT_EQ(ui.waitTimes, QList<int>{4000});
        // The pacer waits 4000 ms, the pop-up's time, then 1000 ms before the one rebuild, which
        // scrolls to the end.
        EXPECT_EQ(pacer.waits(), (QList<int>{4000, 1000}));
        EXPECT_EQ(view.rebuilds, QList<bool>{true});
        EXPECT_TRUE(ui.messages.isEmpty());
    }
    EXPECT_EQ(cameras.searches, 2);
}

TEST_F(CamerasWorkflowTest, DeletingAnUploadedCameraLeavesADeletionForTheUpload)
{
    CamerasWorkflow w = workflow();
    TCameraJSONRecognized *fresh =
        w.add_new_camera(answerOf(u"00:12:41:A2:3C:01"_s, u"10.0.0.5"_s));
    TCameraJSONRecognized *stored =
        w.add_new_camera(answerOf(u"00:12:41:A2:3C:02"_s, u"10.0.0.6"_s));
    // A positive id with modificado cleared makes this camera look already uploaded, unlike the
    // first one, which keeps id 0.
    stored->id = 12;
    stored->modificado = false;
    session.current_camera = fresh;

    // An uploaded camera stays in the list. Its id is negated (12 becomes -12) and it is marked,
    // so the next upload sends the deletion. It becomes the current camera, and the one before is
    // kept as old_camera.
    w.ApagaItemCamera(stored);
    EXPECT_EQ(stored->id, -12);
    EXPECT_TRUE(stored->modificado);
    EXPECT_EQ(showroom()->lcameras.Count(), 2);
    EXPECT_EQ(session.current_camera, stored);
    EXPECT_EQ(session.old_camera, fresh);

    // The camera never uploaded is removed outright. Only the pending deletion is left, and
    // camerasForTiles hides it.
    w.ApagaItemCamera(fresh);
    EXPECT_EQ(showroom()->lcameras.Count(), 1);
    EXPECT_EQ(w.camerasForTiles(), QList<TCameraJSONRecognized *>{});
    EXPECT_EQ(view.rebuilds, (QList<bool>{false, false}));
    // Each deletion waits 50 ms and rebuilds the strip without scrolling.
    EXPECT_EQ(pacer.waits(), (QList<int>{50, 50}));
    EXPECT_EQ(session.ptodelete, nullptr);
}

TEST_F(CamerasWorkflowTest, TheArrowCountsLiveCamerasOnly)
{
    CamerasWorkflow w = workflow();
    for (int i = 1; i <= 5; ++i)
        w.add_new_camera(answerOf(u"00:12:41:A2:3C:0%1"_s.arg(i), u"10.0.0.%1"_s.arg(i)));
    EXPECT_EQ(w.liveCameraCount(), 5);
    // A negative id makes the fifth camera a pending deletion, so the live count drops from 5 to
    // 4.
    showroom()->lcameras.Items(4)->id = -9;
    EXPECT_EQ(w.liveCameraCount(), 4);
}

TEST_F(CamerasWorkflowTest, ChangingTheAddressMovesTheRecordOnlyWhenTheRequestWentOut)
{
    CamerasWorkflow w = workflow();
    TCameraJSONRecognized *camera =
        w.add_new_camera(answerOf(u"00:12:41:A2:3C:01"_s, u"10.0.0.5"_s));
    // Cleared so the checks below show whether a change marks the camera.
    camera->modificado = false;

    // Refused, each with a message saying why: an address that is not dotted IPv4
    // (nothing sent), then a failed send.
    MSG_CAMERA_IP_INVALIDO = u"%1 inválido"_s;
    MSG_CAMERA_IP_NAO_ENVIADO = u"Não enviado"_s;
    // "10.0.0" has three parts, not four, so nothing is sent and a warning is shown.
    EXPECT_FALSE(w.changeAddress(camera, u"10.0.0"_s));
    EXPECT_TRUE(cameras.changes.isEmpty());
    // A negative result is a failed send. The request is recorded, but the record keeps its old
    // address and stays unmarked.
    cameras.changeResult = -351;
    EXPECT_FALSE(w.changeAddress(camera, u"10.0.0.8"_s));
    EXPECT_EQ(cameras.changes, QStringList{u"10.0.0.8"_s});
    EXPECT_EQ(camera->NetWorkNetCommon.HostIP, u"10.0.0.5"_s);
    EXPECT_FALSE(camera->modificado);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(0).text, u"10.0.0 inválido"_s);
    EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::Warning);
    EXPECT_EQ(ui.messages.at(1).text, u"Não enviado"_s);
    EXPECT_EQ(ui.messages.at(1).icon, MessageIcon::Error);

    cameras.changeResult = 351;
    EXPECT_TRUE(w.changeAddress(camera, u"10.0.0.9"_s));
    EXPECT_EQ(camera->NetWorkNetCommon.HostIP, u"10.0.0.9"_s);
    // The stream address follows the camera, and the change waits for the upload.
    EXPECT_EQ(camera->URL, u"rtsp://10.0.0.9:554/user=admin&password=&channel=1&stream=0.sdp"_s);
    EXPECT_TRUE(camera->modificado);
}

TEST_F(CamerasWorkflowTest, TheUploadSweepStoresNewCamerasAndDeletesRemovedOnes)
{
    startSimulator();
    CamerasWorkflow w = workflow();
    TCameraJSONRecognized *camera =
        w.add_new_camera(answerOf(u"00:12:41:A2:3C:01"_s, u"10.0.0.5"_s));
    // The test expects run to return false on both passes. After the first pass the new camera has
    // a positive id from the simulator and is no longer marked.
    CentralSweep sweep(*sync, RecordAccess(), {}, CentralSweep::Texts::SyncAll);
    ASSERT_FALSE(sweep.run(showroom()));
    EXPECT_GT(camera->id, 0);
    EXPECT_FALSE(camera->modificado);

    w.ApagaItemCamera(camera);
    ASSERT_FALSE(sweep.run(showroom()));
    EXPECT_EQ(showroom()->lcameras.Count(), 0);
    // The insert and the later deletion both go out through the same sync_security_new operation.
    EXPECT_EQ(sync->operations, (QStringList{u"sync_security_new"_s, u"sync_security_new"_s}));
}

} // namespace
