#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QString>

class CameraLink;
class CamerasView;
class TCameraJSONRecognized;
class TCentral;
struct CameraAnswer;

// What the cameras page does with the cameras of the opened central (the session's
// current central), without widgets: the search on the LAN and the records made from the
// answers, deleting, renaming, and changing a camera's IP address. Main thread.
class CamerasWorkflow
{
public:
    // The search keeps its wait pop-up this long; the strip is rebuilt a second later.
    static constexpr int SearchWaitMs = 4000;
    static constexpr int RebuildAfterSearchMs = 1000;
    static constexpr int RebuildAfterDeleteMs = 50;

    CamerasWorkflow(PageServices services, CameraLink &cameras, CamerasView &view);

    // "RECONHECER": broadcasts the search, shows the wait pop-up while answers arrive,
    // then rebuilds the strip.
    void btnCameraReconhecerClick();
    // One camera's answer: a new record of the opened central, unless a live camera with
    // that MAC is already there or no central is open. Answers the record made, if any.
    TCameraJSONRecognized *add_new_camera(const CameraAnswer &aJSonCamera);
    // The tile's delete marker: an uploaded camera becomes a deletion for the next
    // upload, one never uploaded leaves the list at once.
    void ApagaItemCamera(TCameraJSONRecognized *camera);
    // The tile's name editor was committed.
    void renameCamera(TCameraJSONRecognized *camera, const QString &nome);
    // "ALTERAR" of the address dialog: sends the change request with ip as the camera's
    // address. On success the record keeps the new address, its stream address is built
    // again from it and it waits for the upload; when ip is not a dotted IPv4 address or
    // the request could not be sent, the old address stays, a message says which of the two
    // happened and false is answered.
    bool changeAddress(TCameraJSONRecognized *camera, const QString &ip);

    // The cameras that get a tile: all but deletions waiting for the upload.
    QList<TCameraJSONRecognized *> camerasForTiles() const;
    // Cameras with an id of 0 or more.
    int liveCameraCount() const;

private:
    TCentral *central() const;

    PageServices m_services;
    CameraLink &m_cameras;
    CamerasView &m_view;
};
