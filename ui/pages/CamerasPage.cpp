/*
 * Builds the cameras sheet and keeps its carousel of camera tiles in step with the cameras
 * workflow. The workflow holds the cameras and the operations on them. The page rebuilds the tiles
 * on camerasChanged or when the workflow calls back through CamerasView, and it sends tile
 * double-clicks, delete clicks and renames back to the workflow. Discovery answers from CameraLink
 * go to the workflow from construction on. The modal address dialog is reachable through m_dialog
 * only while it runs.
 */
#include "ui/pages/CamerasPage.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "lan/CameraLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/BrandLook.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/PageHost.h"
#include "ui/pages/CameraGatewayIconPanel.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/PageBuilder.h"
#include "ui/pages/Tconfirmboxcamerafrm.h"

#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// The controls the page uses itself.
struct CamerasSheet
{
    TPanelCarrossel *carousel;
    QPushButton *apagar;
    QPushButton *reconhecer;
    std::vector<NavigationButton> navigation;
};

CamerasSheet buildCamerasSheet(QWidget *p, const BrandLook &look)
{
    background(p, u"imgFundoCameras"_s);
    title(p, u"LabelTituloCameras"_s, LB_CAMERAS);
    auto *strip = carousel(p, u"PanelCarrosselCameras"_s, u"ImageCarrosselCameras"_s, 90, 300);
    look.dressCarousel(strip, BrandLook::Strip::Small);
    const auto buttons = buttonRow(p, {{u"btnCameraVoltar"_s, BT_VOLTAR},
                                       {u"btnCameraInicio"_s, BT_INICIO},
                                       {u"btnCameraApagar"_s, BT_APAGAR},
                                       {u"btnCameraReconhecer"_s, BT_RECONHECER},
                                       {u"btnCameraAvancar"_s, BT_AVANCAR}});
    // Entries 2 and 3 are APAGAR and RECONHECER. VOLTAR and INÍCIO both lead to the devices page,
    // and entry 4 is the next-page button.
    return {strip, buttons[2], buttons[3],
            navigationButtons(buttons, {{0, NavigationAction::GoDispositivos},
                                        {1, NavigationAction::GoDispositivos},
                                        {4, NavigationAction::NextPageButton}})};
}

// Vertical offset of every tile inside the strip's contents.
constexpr int kTileTop = 57;
// The right arrow appears only when there are more live cameras than this.
constexpr int kTilesWithoutArrow = 4;
// After a search the strip scrolls this far per tile, to its end.
constexpr int kScrollStep = 80;

} // namespace

CamerasPage::CamerasPage(QWidget &sheet, PageHost &host, PageServices services, CameraLink &cameras,
                         const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_services(services),
      m_workflow(services, cameras, *this)
{
    const CamerasSheet built = buildCamerasSheet(&sheet, look);
    PanelCarrosselCameras = built.carousel;
    m_navigation = built.navigation;
    connect(built.reconhecer, &QPushButton::clicked, this, &CamerasPage::btnCameraReconhecerClick);
    connect(built.apagar, &QPushButton::clicked, this, &CamerasPage::btnCameraApagarClick);
    connect(&services.session.changes, &SessionChanges::camerasChanged, this,
            qOverload<>(&CamerasPage::makeScrollBoxCameras));
    // Answers count wherever the user is: they are added to the opened central.
    connect(&cameras, &CameraLink::cameraAnswered, this,
            [this](const CameraAnswer &answer) { m_workflow.add_new_camera(answer); });
}

void CamerasPage::btnCameraReconhecerClick()
{
    m_host.clearFocus();
    m_workflow.btnCameraReconhecerClick();
}

void CamerasPage::btnCameraApagarClick()
{
    m_host.clearFocus();
    removeSelectedCamera();
}

void CamerasPage::makeScrollBoxCameras(bool scrollToEnd)
{
    makeScrollBoxCameras();
    if (!scrollToEnd)
        return;
    auto *strip = PanelCarrosselCameras->ScrollBoxCarrossel;
    // The position is the tile count times 80, for example 480 for six tiles. The right arrow is
    // then hidden, and the left one shows only when more than four cameras are live.
    strip->setPosition(strip->tileCount() * kScrollStep);
    PanelCarrosselCameras->ImageSetaDireita->hide();
    PanelCarrosselCameras->ImageSetaEsquerda->setVisible(m_workflow.liveCameraCount() >
                                                         kTilesWithoutArrow);
}

void CamerasPage::makeScrollBoxCameras()
{
    TVexAdvScrollBox *strip = PanelCarrosselCameras->ScrollBoxCarrossel;
    // Old tiles go first; each camera's CarrosselItem then points at its new tile.
    destroyTiles(strip);
    PanelCarrosselCameras->ImageSetaEsquerda->hide();
    PanelCarrosselCameras->ImageSetaDireita->setVisible(m_workflow.liveCameraCount() >
                                                        kTilesWithoutArrow);
    // db may be null, and the tiles then keep their default image.
    const TBancoDados *db = m_services.session.current_bancodados();
    int sumWidth = 0;
    for (TCameraJSONRecognized *camera : m_workflow.camerasForTiles()) {
        auto *tile = new TCameraGatewayIconPanel(camera, strip->contents());
        tile->setObjectName(u"camera_"_s + camera->NetWorkNetCommon.mac);
        // Tiles are laid side by side from x = 0, so the third one sits at the first two widths
        // added together.
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(camera->NomeApresentacao);
        tile->SetColor(m_services.state.settings.sistema);
        if (db) {
            const int icon = db->licones.getIndexById(camera->IconesID);
            // A negative index, meaning an unknown icon id, leaves the default image.
            if (icon >= 0)
                tile->setImageName(db->licones.Items(icon)->arquivo);
        }
        QObject::connect(tile, &TPanelIcon::OnDblClick, [this](QWidget *, TIdObject *data) {
            ScrollBoxCamerasOnDblClick(static_cast<TCameraJSONRecognized *>(data));
        });
        QObject::connect(tile, &TPanelIcon::excluirClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ApagaItemCamera(static_cast<TCameraJSONRecognized *>(data));
        });
        QObject::connect(tile, &TPanelIcon::OnSave, [this, tile](QWidget *, TIdObject *data) {
            // created is set only at the end of the loop body, so saves before then do not reach
            // renameCamera.
            if (tile->created)
                m_workflow.renameCamera(static_cast<TCameraJSONRecognized *>(data), tile->Text());
        });
        tile->show();
        camera->CarrosselItem = tile;
        tile->created = true;
    }
    TrimAppMemorySize();
}

void CamerasPage::removeSelectedCamera()
{
    // APAGAR only shows the delete markers; a camera is removed through its tile's excluirClick.
    for (QWidget *tile : PanelCarrosselCameras->ScrollBoxCarrossel->tiles()) {
        if (auto *icon = qobject_cast<TPanelIcon *>(tile))
            icon->ShowExclude();
    }
}

void CamerasPage::hideSelectedCamera()
{
    for (QWidget *tile : PanelCarrosselCameras->ScrollBoxCarrossel->tiles()) {
        if (auto *icon = qobject_cast<TPanelIcon *>(tile))
            icon->HideExclude();
    }
}

void CamerasPage::ScrollBoxCamerasOnDblClick(TCameraJSONRecognized *camera)
{
    Tconfirmboxcamerafrm dialog(
        camera,
        [this](TCameraJSONRecognized *c, const QString &ip) {
            return m_workflow.changeAddress(c, ip);
        },
        &m_host.widget());
    // m_dialog points at a dialog on the stack, so it is set only for the duration of exec and
    // cleared afterwards.
    m_dialog = &dialog;
    dialog.exec();
    m_dialog = nullptr;
}

Tconfirmboxcamerafrm *CamerasPage::addressDialog() const
{
    return m_dialog;
}

void CamerasPage::entered()
{
    // Entering the page scrolls back to the first tile, which is why the left arrow is hidden.
    PanelCarrosselCameras->ScrollBoxCarrossel->setPosition(0);
    PanelCarrosselCameras->ImageSetaEsquerda->hide();
    PanelCarrosselCameras->ImageSetaDireita->setVisible(m_workflow.liveCameraCount() >
                                                        kTilesWithoutArrow);
}
