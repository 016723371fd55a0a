/*
 * Shows one IR blaster's remote controls as a carousel of tiles and routes the page's buttons to
 * the remote-controls workflow. makeTiles rebuilds the strip from the workflow's remotes, filtered
 * by the search text. It lays the tiles out left to right and binds each tile's double-click,
 * delete and save signals back to the workflow or to the remote's row. "Apagar tudo" runs a modal
 * dialog, and while it is open the link's delete-all answer reaches it through m_deleteAll. Each
 * entry to the page rebuilds the strip and scrolls it back to the first tile.
 */
#include "ui/pages/ControlesPage.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/BrandLook.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/PageHost.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/IrTiles.h"
#include "ui/pages/PageBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;
using W = RemoteControlsWorkflow;

// This is the vertical offset of every tile inside the strip. kScrollStep is the position per tile
// used when scrolling to the end.
constexpr int kTileTop = 57;
constexpr int kScrollStep = 160;

// The controls the page uses itself.
struct ControlesSheet
{
    TPanelCarrossel *carousel;
    QLabel *title;
    QLabel *blasterName;
    SearchBox search;
    QPushButton *apagar;
    QPushButton *apagarTudo;
    QPushButton *adicionar;
    std::vector<NavigationButton> navigation;
};

ControlesSheet buildControlesSheet(QWidget *p, const BrandLook &look)
{
    background(p, u"imgFundoControles"_s);
    QLabel *heading = title(p, u"LabelTituloControles"_s, LB_CONTROLES_REMOTOS);
    QLabel *name = label(p, u"TextNameIAV"_s, {}, 40, 58, 400, 24);
    const SearchBox search = searchBox(p, u"Controles"_s);
    auto *strip = carousel(p, u"PanelCarrosselControles"_s, u"ImageCarrosselControles"_s, 90, 300);
    look.dressCarousel(strip, BrandLook::Strip::Small);
    look.dressSearchButtons(search.search, search.clear);
    const auto buttons = buttonRow(p, {{u"btnControlesVoltar"_s, BT_VOLTAR},
                                       {u"btnControlesSync"_s, BT_SYNC},
                                       {u"btnControlesApagar"_s, BT_APAGAR},
                                       {u"btnControlesApagarTudo"_s, BT_APAGAR_TUDO},
                                       {u"btnControlesAdicionar"_s, BT_ADICIONAR},
                                       {u"btnControlesAvancar"_s, BT_AVANCAR}});
    // Indices 2, 3 and 4 are the buttons the page wires itself. Indices 0, 1 and 5 become the
    // devices, sync and cameras navigation.
    return {strip,
            heading,
            name,
            search,
            buttons[2],
            buttons[3],
            buttons[4],
            navigationButtons(buttons, {{0, NavigationAction::GoDispositivos},
                                        {1, NavigationAction::Sync},
                                        {5, NavigationAction::GoCameras}})};
}

} // namespace

ControlesPage::ControlesPage(QWidget &sheet, PageHost &host, PageServices services,
                             const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_services(services), m_workflow(services, *this)
{
    const ControlesSheet built = buildControlesSheet(&sheet, look);
    PanelCarrosselControles = built.carousel;
    m_navigation = built.navigation;
    m_title = built.title;
    m_blasterName = built.blasterName;
    m_search = built.search.edit;

    const auto onClick = [this](QPushButton *button, auto action) {
        connect(button, &QPushButton::clicked, this, action);
    };
    onClick(built.adicionar, [this] {
        m_host.clearFocus();
        m_workflow.addNewCanal();
    });
    onClick(built.apagar, [this] { RemoveSelectedCanalClick(); });
    onClick(built.apagarTudo, [this] { btnControlesApagarTudoClick(); });
    connectSearch(built.search, this, [this] { btnPesquisarControlesClick(); });
    connect(&services.link, &CentralLink::deleteAllIrAnswer, this, [this](bool ok) {
        // An answer that arrives while no dialog is open is dropped, because m_deleteAll is set
        // only during the dialog's exec.
        if (m_deleteAll)
            m_deleteAll->deleteAllAnswer(ok);
    });
}

void ControlesPage::TabSheetControlesShow()
{
    makeScrollBoxIAVsCanais(false);
    // The position is reset after the rebuild, so every visit starts at the first tile.
    PanelCarrosselControles->ScrollBoxCarrossel->setPosition(0);
}

void ControlesPage::makeScrollBoxIAVsCanais(bool scrollToEnd)
{
    makeTiles();
    if (!scrollToEnd)
        return;
    auto *strip = PanelCarrosselControles->ScrollBoxCarrossel;
    // The position is the tile count times 160, so 7 tiles give 1120. At the end only the left
    // arrow can apply, and it shows when there are more live remotes than TilesWithoutArrow.
    strip->setPosition(strip->tileCount() * kScrollStep);
    PanelCarrosselControles->ImageSetaDireita->hide();
    PanelCarrosselControles->ImageSetaEsquerda->setVisible(m_workflow.liveRemoteCount() >
                                                           W::TilesWithoutArrow);
}

void ControlesPage::makeTiles()
{
    m_services.traceLine(u"making iavs channels"_s);
    m_title->setText(m_workflow.title());
    // Without a blaster, the name label keeps its previous text.
    if (const Tiavs *iav = m_workflow.blaster())
        m_blasterName->setText(iav->nome);
    TVexAdvScrollBox *strip = PanelCarrosselControles->ScrollBoxCarrossel;
    destroyTiles(strip);
    // The arrows count all live remotes, not the filtered tiles, so a search that leaves few tiles
    // can still show the right arrow.
    PanelCarrosselControles->ImageSetaEsquerda->hide();
    PanelCarrosselControles->ImageSetaDireita->setVisible(m_workflow.liveRemoteCount() >
                                                          W::TilesWithoutArrow);
    const TBancoDados *db = m_services.session.current_bancodados();
    int sumWidth = 0;
    for (Tiavscanais *remote : m_workflow.remotesForTiles(m_search->text())) {
        auto *tile = new TIAVsCanaisGatewayIconPanel(remote, strip->contents());
        tile->setObjectName(u"canal_"_s + QString::number(remote->numero));
        // x is the sum of the earlier tiles' widths: tiles 150 and 160 wide put the third at 310.
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(remote->nome);
        tile->SetColor(m_services.state.settings.sistema);
        if (db) {
            // A negative index means no icon has that id. The tile then keeps its default image,
            // as it also does when there is no database.
            const int icon = db->licones.getIndexById(remote->icones_id);
            if (icon >= 0)
                tile->setImageName(db->licones.Items(icon)->arquivo);
        }
        QObject::connect(tile, &TPanelIcon::OnDblClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxIAVsCanaisOnClick(static_cast<Tiavscanais *>(data));
        });
        QObject::connect(tile, &TPanelIcon::excluirClick, [this](QWidget *, TIdObject *data) {
            // All delete marks are hidden before the workflow deletes the row.
            hideSelectedCanal();
            m_workflow.ApagaItemCanal(static_cast<Tiavscanais *>(data));
        });
        QObject::connect(tile, &TPanelIcon::OnSave, [tile](QWidget *, TIdObject *data) {
            // created becomes true only at the end of the loop body. Saves raised earlier are
            // ignored, so only later edits rename the row and mark it modified.
            if (!tile->created)
                return;
            auto *row = static_cast<Tiavscanais *>(data);
            row->nome = tile->Text();
            row->modificado = true;
        });
        tile->show();
        // The remote keeps a pointer to its tile, and the next rebuild destroys that tile.
        remote->carousel_item = tile;
        tile->created = true;
        m_services.traceLine(u"create iav_channel: "_s + remote->nome);
    }
    TrimAppMemorySize();
}

void ControlesPage::openIrCodes()
{
    m_host.showPage(MainPages::TabSheetIR);
}

void ControlesPage::RemoveSelectedCanalClick()
{
    m_host.clearFocus();
    // Puts the delete mark on every tile. Widgets that are not TPanelIcon are skipped.
    for (QWidget *tile : PanelCarrosselControles->ScrollBoxCarrossel->tiles()) {
        if (auto *icon = qobject_cast<TPanelIcon *>(tile))
            icon->ShowExclude();
    }
}

void ControlesPage::hideSelectedCanal()
{
    for (QWidget *tile : PanelCarrosselControles->ScrollBoxCarrossel->tiles()) {
        if (auto *icon = qobject_cast<TPanelIcon *>(tile))
            icon->HideExclude();
    }
}

void ControlesPage::btnControlesApagarTudoClick()
{
    m_host.clearFocus();
    m_services.traceLine(u"erasing all"_s);
    // The page's blaster decides: the IR blasters page opens one without making its device
    // the session's current one, which may still be whatever the devices page opened.
    Tconfirmirboxdeletartudo dialog(m_workflow, m_workflow.blasterDevice(), &m_host.widget());
    // The dialog lives on the stack, so m_deleteAll is cleared right after exec and the link
    // answer never reaches a destroyed dialog.
    m_deleteAll = &dialog;
    dialog.exec();
    m_deleteAll = nullptr;
    // The rebuild waits RebuildAfterDeleteMs. Only then is the session's ptodelete cleared.
    m_services.pacer.later(W::RebuildAfterDeleteMs, [this] {
        makeScrollBoxIAVsCanais(false);
        m_services.session.ptodelete = nullptr;
    });
}

void ControlesPage::btnPesquisarControlesClick()
{
    m_host.clearFocus();
    // The search rebuilds the tiles with the current text but leaves the strip's position
    // unchanged.
    makeTiles();
}

void ControlesPage::entered()
{
    TabSheetControlesShow();
}
