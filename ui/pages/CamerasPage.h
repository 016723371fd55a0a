#pragma once

#include "pages/cameras/CamerasView.h"
#include "pages/cameras/CamerasWorkflow.h"

#include "ui/main/Page.h"

#include <QObject>
#include <QPointer>

class BrandLook;
class CameraLink;
class QPushButton;
class TCameraJSONRecognized;
class PageHost;
class TPanelCarrossel;
class Tconfirmboxcamerafrm;

// The cameras page of the main window: tiles of the opened central's cameras bound to
// the cameras workflow, "RECONHECER" (the search on the LAN), "APAGAR" with the tiles'
// delete markers, the address dialog on a double click, and the cameras' answers.
class CamerasPage : public QObject, public CamerasView, public Page
{
    Q_OBJECT
public:
    CamerasPage(QWidget &sheet, PageHost &host, PageServices services, CameraLink &cameras,
                const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }
    void clearSelection() override { hideSelectedCamera(); }

    CamerasWorkflow &workflow() { return m_workflow; }

    // Rebuilds the tiles from the opened central's cameras.
    void makeScrollBoxCameras();
    void btnCameraReconhecerClick();
    void btnCameraApagarClick();
    // The delete marker on every tile, and hidden again (Esc).
    void removeSelectedCamera();
    void hideSelectedCamera();
    // A double click on a tile: the camera's address dialog, modal.
    void ScrollBoxCamerasOnDblClick(TCameraJSONRecognized *camera);

    // CamerasView
    void makeScrollBoxCameras(bool scrollToEnd) override;

    // The address dialog while it is shown (for tests).
    Tconfirmboxcamerafrm *addressDialog() const;

    TPanelCarrossel *PanelCarrosselCameras = nullptr;

private:
    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    PageServices m_services;
    CamerasWorkflow m_workflow;
    QPointer<Tconfirmboxcamerafrm> m_dialog;
};
