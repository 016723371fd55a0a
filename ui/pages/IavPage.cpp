/*
 * Builds the IR blasters sheet and fills its carousel with one tile per blaster the workflow
 * returns, rebuilding the tiles each time the page is entered. A double click opens the blaster
 * and the delete mark removes it, both through the workflow. A save writes the edited name back to
 * the record and marks it modified. The workflow calls back through makeScrollBoxIAVs and
 * openRemoteControls; the latter switches the host to the remote controls sheet.
 */
#include "ui/pages/IavPage.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "model/IrBlasterRecords.h"
#include "pages/frame/MainPages.h"
#include "ui/BrandLook.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/PageHost.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/IrTiles.h"
#include "ui/pages/PageBuilder.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// Vertical offset of every tile inside the strip's contents.
constexpr int kTileTop = 57;

struct IavSheet
{
    TPanelCarrossel *carousel;
    std::vector<NavigationButton> navigation;
};

IavSheet buildIavSheet(QWidget *p, const BrandLook &look)
{
    background(p, u"imgFundoIAVS"_s);
    title(p, u"LabelTituloIAVs"_s, LB_IR_BLASTERS_DISPONIVEIS);
    auto *strip = carousel(p, u"PanelCarrosselIAVs"_s, {}, 90, 300);
    strip->SetColor(look.sistema());
    // Buttons are indexed in this order. The forward button, index 2, leads to the cameras page.
    const auto buttons = buttonRow(p, {{u"btnIAVVoltar"_s, BT_VOLTAR},
                                       {u"btnIAVInicio"_s, BT_INICIO},
                                       {u"btnIAVAvancar"_s, BT_AVANCAR}});
    // The IR blasters page is opened from the devices page, so both lead back there.
    return {strip, navigationButtons(buttons, {{0, NavigationAction::GoDispositivos},
                                               {1, NavigationAction::GoDispositivos},
                                               {2, NavigationAction::GoCameras}})};
}

} // namespace

IavPage::IavPage(QWidget &sheet, PageHost &host, PageServices services, const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_services(services), m_workflow(services, *this)
{
    IavSheet built = buildIavSheet(&sheet, look);
    PanelCarrosselIAVs = built.carousel;
    m_navigation = std::move(built.navigation);
}

void IavPage::makeScrollBoxIAVs()
{
    TVexAdvScrollBox *strip = PanelCarrosselIAVs->ScrollBoxCarrossel;
    // Old tiles go first, and the left arrow is hidden because a rebuilt strip starts at its left
    // end. The workflow alone decides the right arrow.
    destroyTiles(strip);
    PanelCarrosselIAVs->ImageSetaEsquerda->hide();
    PanelCarrosselIAVs->ImageSetaDireita->setVisible(m_workflow.rightArrow());
    int sumWidth = 0;
    for (Tiavs *blaster : m_workflow.blastersForTiles()) {
        auto *tile = new TIAVsGatewayIconPanel(blaster, strip->contents());
        tile->setObjectName(u"iav_"_s + QString::number(blaster->mac));
        // Tiles sit side by side at the running sum of the widths before them; three tiles 100
        // wide land at x 0, 100 and 200.
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(blaster->nome);
        tile->SetColor(m_services.state.settings.sistema);
        tile->setImageName(u"blaster.png"_s);
        QObject::connect(tile, &TPanelIcon::OnDblClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxIAVsOnClick(static_cast<Tiavs *>(data));
        });
        QObject::connect(tile, &TPanelIcon::excluirClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ApagaItemControle(static_cast<Tiavs *>(data));
        });
        // Saves that arrive before created is set at the end of setup, such as any caused by
        // setText, are ignored, so they cannot overwrite the record.
        QObject::connect(tile, &TPanelIcon::OnSave, [tile](QWidget *, TIdObject *data) {
            if (!tile->created)
                return;
            auto *row = static_cast<Tiavs *>(data);
            row->nome = tile->Text();
            row->modificado = true;
        });
        tile->show();
        // The record keeps a pointer back to its tile.
        blaster->carousel_item = tile;
        tile->created = true;
    }
}

void IavPage::openRemoteControls()
{
    m_host.showPage(MainPages::TabSheetControles);
}

void IavPage::entered()
{
    makeScrollBoxIAVs();
}
