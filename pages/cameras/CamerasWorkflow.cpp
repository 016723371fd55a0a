/*
 * Drives the cameras page for the session's current central. A search sends the broadcast, holds a
 * timed pop-up, then asks the view to rebuild the tiles. Each answer becomes a record through
 * createCamera. Deleting hides a camera until the upload by giving it a negated id with modificado
 * set, or, if it was never uploaded, takes it out of the list at once. An address change is
 * checked here and then handed to changeCameraAddress. ApagaItemCamera changes the session's
 * ptodelete, current_camera and old_camera, and the delayed rebuild clears ptodelete.
 */
#include "pages/cameras/CamerasWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "lan/CameraLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/cameras/CameraCreation.h"
#include "pages/cameras/CamerasView.h"

using namespace Qt::StringLiterals;

CamerasWorkflow::CamerasWorkflow(PageServices services, CameraLink &cameras, CamerasView &view)
    : m_services(std::move(services)), m_cameras(cameras), m_view(view)
{}

TCentral *CamerasWorkflow::central() const
{
    return m_services.session.current_central;
}

void CamerasWorkflow::btnCameraReconhecerClick()
{
    m_services.traceLine(u"searching cameras"_s);
    // A failed send shows nothing: the search then simply finds nothing.
    m_cameras.DoSendReconhecerCamera();
    m_services.ui.showWaitTimed(LB_CAMERA_PROCURANDO, SearchWaitMs);
    // Answers are added while the pop-up is up.
    m_services.pacer.wait(SearchWaitMs);
    // The rebuild runs RebuildAfterSearchMs after the wait, with scrollToEnd true, so the tiles of
    // cameras createCamera has just appended come into view.
    m_services.pacer.later(RebuildAfterSearchMs, [this] { m_view.makeScrollBoxCameras(true); });
}

TCameraJSONRecognized *CamerasWorkflow::add_new_camera(const CameraAnswer &aJSonCamera)
{
    TCentral *current_central = central();
    TBancoDados *current_bancodados = m_services.session.current_bancodados();
    // Without an open central or database no record is made. createCamera also answers nullptr for
    // a MAC already present, so the trace below logs only new cameras.
    if (!current_central || !current_bancodados)
        return nullptr;
    TCameraJSONRecognized *camera =
        createCamera(*current_bancodados, *current_central, aJSonCamera);
    if (camera)
        m_services.traceLine(u"camera found: "_s + camera->NetWorkNetCommon.mac + u" "_s +
                             camera->NetWorkNetCommon.HostIP);
    return camera;
}

void CamerasWorkflow::ApagaItemCamera(TCameraJSONRecognized *camera)
{
    Session &session = m_services.session;
    // ptodelete holds the camera being deleted until the delayed rebuild clears it; current_camera
    // moves to it and the previous one is kept in old_camera.
    session.ptodelete = camera;
    session.old_camera = session.current_camera;
    session.current_camera = camera;
    // A nonzero id is negated, for example 42 becomes -42, and marked modified. camerasForTiles
    // then hides the camera, liveCameraCount stops counting it, and the next upload carries the
    // deletion.
    if (camera->id != 0) {
        camera->id = -camera->id;
        camera->modificado = true;
    } else if (camera->CentralPai) {
        // An id of 0 has nothing on the service to delete, so the record leaves its central's list
        // directly; without a CentralPai nothing is removed.
        camera->CentralPai->lcameras.Remove(camera);
    }
    m_services.traceLine(u"deleting camera: "_s + camera->NomeApresentacao);
    // The rebuild waits RebuildAfterDeleteMs, and ptodelete is cleared only after it.
    m_services.pacer.later(RebuildAfterDeleteMs, [this] {
        m_view.makeScrollBoxCameras(false);
        m_services.session.ptodelete = nullptr;
    });
}

void CamerasWorkflow::renameCamera(TCameraJSONRecognized *camera, const QString &nome)
{
    // Only memory changes here; modificado makes the next upload carry the new name.
    camera->NomeApresentacao = nome;
    camera->modificado = true;
}

bool CamerasWorkflow::changeAddress(TCameraJSONRecognized *camera, const QString &ip)
{
    if (!camera)
        return false;
    // The old address is read before the change because changeCameraAddress overwrites HostIP on
    // success, and the trace needs both addresses.
    const QString ipAntigo = camera->NetWorkNetCommon.HostIP;
    // The format is checked here as well so an invalid address gets its own warning;
    // changeCameraAddress alone would answer false for both failures alike.
    if (!isDottedIpv4(ip)) {
        m_services.ui.showMessage(MSG_CAMERA_IP_INVALIDO.arg(ip), MessageIcon::Warning);
        return false;
    }
    if (!changeCameraAddress(m_cameras, *camera, ip)) {
        m_services.traceLine(u"camera change not sent: "_s + camera->NetWorkNetCommon.mac);
        m_services.ui.showMessage(MSG_CAMERA_IP_NAO_ENVIADO, MessageIcon::Error);
        return false;
    }
    m_services.traceLine(u"camera moved: "_s + camera->NetWorkNetCommon.mac + u" "_s + ipAntigo +
                         u" -> "_s + ip);
    return true;
}

QList<TCameraJSONRecognized *> CamerasWorkflow::camerasForTiles() const
{
    QList<TCameraJSONRecognized *> shown;
    const TCentral *current_central = central();
    if (!current_central)
        return shown;
    for (TCameraJSONRecognized *camera : current_central->lcameras) {
        // A camera is left out only when its id is negative and modificado is set, which is a
        // deletion not yet uploaded.
        if (camera->id < 0 && camera->modificado)
            continue;
        shown.append(camera);
    }
    return shown;
}

int CamerasWorkflow::liveCameraCount() const
{
    const TCentral *current_central = central();
    if (!current_central)
        return 0;
    // Counts id >= 0, so new cameras (id 0) count and negated ones do not.
    return static_cast<int>(
        std::count_if(current_central->lcameras.begin(), current_central->lcameras.end(),
                      [](const TCameraJSONRecognized *camera) { return camera->id >= 0; }));
}
