/*
 * Runs the cameras command over a LAN camera link. search sends a recognition request and prints
 * each answer collected while events run for the wait. add logs in, downloads a central, lets
 * CamerasWorkflow add every camera that answers and then uploads the central. set-address sends an
 * address change to one camera, whose record comes from the central with an account or from a
 * search answer without one. Answers arrive through the cameraAnswered signal, so each handler is
 * connected before the search is sent and the event loop then runs. Results go to stdout as JSON
 * and notices to stderr.
 */
#include "app/ConversionError.h"
#include "app/FuncoesKivo.h"
#include "cloud/CentralDownload.h"
#include "lan/LanCameraLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/cameras/CameraCreation.h"
#include "pages/cameras/CamerasView.h"
#include "pages/cameras/CamerasWorkflow.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/HeadlessPages.h"
#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/OpenedCentral.h"
#include "tools/kivoctl/PageJson.h"
#include "tools/kivoctl/PageSession.h"

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// kivoctl shows no tiles.
class NoCamerasView final : public CamerasView
{
public:
    void makeScrollBoxCameras(bool) override {}
};

int waitOption(const CommandContext &context)
{
    bool ok = false;
    // The default is CamerasWorkflow::SearchWaitMs. 0 is accepted; a negative value or text such
    // as "5s" throws.
    const int wait =
        context.option(u"--wait"_s, QString::number(CamerasWorkflow::SearchWaitMs)).toInt(&ok);
    if (!ok || wait < 0)
        throw CommandError("--wait wants milliseconds");
    return wait;
}

nlohmann::ordered_json answerJson(const CameraAnswer &a)
{
    // The network fields are nested under "NetWork.NetCommon". ordered_json keeps the keys in the
    // order they are written here.
    return {{"Name", toStd(a.Name)},
            {"NetWork.NetCommon",
             {{"GateWay", toStd(a.GateWay)},
              {"HostIP", toStd(a.HostIP)},
              {"HostName", toStd(a.HostName)},
              {"HttpPort", a.HttpPort},
              {"MAC", toStd(a.MAC)},
              {"MaxBps", a.MaxBps},
              {"MonMode", toStd(a.MonMode)},
              {"SSLPort", a.SSLPort},
              {"Submask", toStd(a.Submask)},
              {"TCPMaxConn", a.TCPMaxConn},
              {"TransferPlan", toStd(a.TransferPlan)},
              {"UseHSDownLoad", a.UseHSDownLoad}}},
            {"Ret", a.Ret},
            {"SessionID", toStd(a.SessionID)}};
}

// The search request; failing to send it is an error here, where nobody would see an
// empty result as one.
void sendSearch(LanCameraLink &cameras)
{
    // A return of 0 counts as failure, and lastError gives the reason.
    if (cameras.DoSendReconhecerCamera() == 0)
        throw CommandError(toStd(u"the camera search could not be sent: "_s + cameras.lastError()));
}

// Junk on the cameras' port is only counted by the link; say on stderr how much came.
void reportDropped(const LanCameraLink &cameras)
{
    if (cameras.droppedAnswers() > 0)
        std::cerr << cameras.droppedAnswers()
                  << " datagram(s) on the cameras' port were no camera's answer (last: "
                  << toStd(cameras.lastDropReason()) << ")\n";
}

// Logs in and downloads the central's configuration, so that its cameras are known.
TCentral &openCentral(const CommandContext &context, PageSession &account)
{
    const QString mac = context.option(u"--central"_s);
    if (mac.isEmpty())
        throw CommandError("--central MAC is required");
    TCentral &central = requireCentral(account.database(), mac);
    // The link id ties the central to the logged-in user and is passed to makeCentralLogin to
    // download the central into the same record.
    const int link = userCentralLocalId(central, account.session().Id_Usuario);
    if (!account.downloads().makeCentralLogin(link, &central, &central))
        throw CommandError("the central's configuration could not be downloaded");
    // Making the central current sets the run's shared selection to it, as the pages expect.
    account.runSession().current_central = &central;
    return central;
}

nlohmann::ordered_json camerasOf(const TCentral &central)
{
    nlohmann::ordered_json cameras = nlohmann::ordered_json::array();
    for (const TCameraJSONRecognized *camera : central.lcameras) {
        // Records with a negative id are left out.
        if (camera->id >= 0)
            cameras.push_back(cameraJson(*camera));
    }
    return cameras;
}

// Sends the search and prints every answer that arrives within the wait.
int search(CommandContext &context)
{
    const int wait = waitOption(context);
    LanCameraLink cameras(lanEndpoints(context));
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    // Connected before the search is sent; the answers are handled while runEventsFor runs. The
    // link is the context object, so the connection ends with it.
    QObject::connect(
        &cameras, &CameraLink::cameraAnswered, &cameras,
        [&answers](const CameraAnswer &answer) { answers.push_back(answerJson(answer)); });
    sendSearch(cameras);
    runEventsFor(wait);
    reportDropped(cameras);
    printJson({{"cameras", answers}});
    return 0;
}

// Logs in, searches the LAN and adds every camera that answers to the central as the
// cameras page does, uploads, and prints the cameras added and all of the central's.
int add(CommandContext &context)
{
    const int wait = waitOption(context);
    const std::unique_ptr<PageSession> account = PageSession::login(context);
    TCentral &central = openCentral(context, *account);
    HeadlessPages pages(context, *account);
    LanCameraLink cameras(lanEndpoints(context));
    NoCamerasView view;
    CamerasWorkflow workflow(pages.services(), cameras, view);
    QList<TCameraJSONRecognized *> added;
    QObject::connect(&cameras, &CameraLink::cameraAnswered, &cameras,
                     [&workflow, &added](const CameraAnswer &answer) {
                         // add_new_camera returns null for an answer it does not add, so only the
                         // cameras it added are listed.
                         if (TCameraJSONRecognized *camera = workflow.add_new_camera(answer))
                             added.append(camera);
                     });
    sendSearch(cameras);
    runEventsFor(wait);
    reportDropped(cameras);
    // The central is uploaded once, after the whole wait, with every camera added during it.
    uploadCentral(*account, central);

    nlohmann::ordered_json addedJson = nlohmann::ordered_json::array();
    for (const TCameraJSONRecognized *camera : added)
        addedJson.push_back(cameraJson(*camera));
    printJson(
        {{"central", toStd(central.mac)}, {"added", addedJson}, {"cameras", camerasOf(central)}});
    return 0;
}

TCameraJSONRecognized *liveCamera(const TCentral &central, const QString &mac)
{
    for (TCameraJSONRecognized *camera : central.lcameras) {
        // MACs match case-insensitively, so aa:bb finds AA:BB. Records with a negative id are
        // skipped.
        if (camera->id >= 0 && camera->NetWorkNetCommon.mac.compare(mac, Qt::CaseInsensitive) == 0)
            return camera;
    }
    return nullptr;
}

// Gives one camera a new address with the change request. With an account, the camera
// is the central's record, which is uploaded with its new address; without one, its
// settings are taken from its answer to a search.
int setAddress(CommandContext &context)
{
    const QString mac = context.option(u"--camera"_s);
    const QString ip = context.option(u"--ip"_s);
    if (mac.isEmpty())
        throw CommandError("--camera MAC is required");
    try {
        // Only the validation counts here and the result is dropped. A bad address fails before
        // any login or LAN traffic.
        IPToHex(ip);
    } catch (const ConversionError &) {
        throw CommandError(toStd(u"--ip \"%1\" is not a dotted IPv4 address"_s.arg(ip)));
    }
    const int wait = waitOption(context);
    LanCameraLink cameras(lanEndpoints(context));

    std::unique_ptr<PageSession> account;
    TCentral *central = nullptr;
    // Declared at function scope because the database it returns, and the camera created in it,
    // are used after the branch.
    Session scratch;
    TCameraJSONRecognized *camera = nullptr;
    if (!context.option(u"--user"_s).isEmpty()) {
        account = PageSession::login(context);
        central = &openCentral(context, *account);
        camera = liveCamera(*central, mac);
        if (!camera)
            throw CommandError(toStd(u"the central has no camera "_s + mac));
    } else {
        std::optional<CameraAnswer> found;
        QObject::connect(&cameras, &CameraLink::cameraAnswered, &cameras,
                         [&found, &mac](const CameraAnswer &answer) {
                             // Only the first matching answer is kept; later ones, even from the
                             // same camera, are ignored.
                             if (!found && answer.MAC.compare(mac, Qt::CaseInsensitive) == 0)
                                 found = answer;
                         });
        sendSearch(cameras);
        // The predicate becomes true once the camera has answered, and it is passed together with
        // the wait.
        runEventsFor(wait, [&found] { return found.has_value(); });
        if (!found)
            throw CommandError(toStd(u"camera "_s + mac + u" did not answer the search"_s));
        TBancoDados &db = scratch.newDatabase({});
        // The record is built on a throwaway central in the scratch database, and nothing is
        // uploaded for it.
        camera = createCamera(db, *db.addCentral(), *found);
    }

    // The old address is kept before the change so the output can show both.
    const QString from = camera->NetWorkNetCommon.HostIP;
    if (!changeCameraAddress(cameras, *camera, ip))
        throw CommandError(
            toStd(u"the change request could not be sent: "_s + cameras.lastError()));
    if (account)
        uploadCentral(*account, *central);
    printJson({{"camera", toStd(camera->NetWorkNetCommon.mac)},
               {"from", toStd(from)},
               {"to", toStd(ip)},
               {"record", cameraJson(*camera)}});
    return 0;
}

int cameras(CommandContext &context)
{
    const QString sub = context.args.isEmpty() ? QString() : context.args.first();
    // The subcommand is removed so the handlers see only its options. An unknown subcommand stays
    // and ends in the usage error.
    if (sub == u"search"_s || sub == u"add"_s || sub == u"set-address"_s)
        context.args.removeFirst();
    if (sub == u"search"_s)
        return search(context);
    if (sub == u"add"_s)
        return add(context);
    if (sub == u"set-address"_s)
        return setAddress(context);
    throw CommandError(
        "usage: cameras search [--wait MS] | cameras add --user U --password P --central MAC "
        "[--wait MS] | cameras set-address --camera MAC --ip ADDR [--wait MS] "
        "[--user U --password P --central MAC]");
}

} // namespace

KIVOCTL_COMMAND("cameras",
                "search [--wait MS] | add --user U --password P --central MAC [--wait MS] | "
                "set-address --camera MAC --ip ADDR [--wait MS] [--user U --password P "
                "--central MAC]: find IP cameras, add them to a central, change an address",
                cameras);
