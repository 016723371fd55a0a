/*
 * Builds the radio motors sheet and fills its carousel with one tile for each channel the workflow
 * returns for the current filter text. Each tile's test buttons, icon chooser, save, delete marker
 * and "add other" button are wired back to the page and to RadioMotorsWorkflow. Adding runs either
 * a type chooser followed by a pairing wizard, or the wizard on its own; each is a modal dialog
 * whose pointer is held only while it runs, so tests can reach it. A filter on each tile records
 * the channel a right or middle press picked, and the tile's context menu opens the replacement
 * wizard for it. The central's answer to a motor registration shows or hides "ADICIONAR".
 */
#include "ui/pages/CortinasPage.h"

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
#include "ui/PictureLists.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TPanelCortina.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/controls/TfrmSelectIconCortina.h"
#include "ui/main/PageHost.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/PageBuilder.h"
#include "ui/pages/TfrmWizardSubstituicaoMVX.h"
#include "ui/pages/Torvin_cortina_adicionar_varios.h"
#include "ui/pages/Torvin_escolher_mvx.h"
#include "ui/pages/Torvin_wizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// The transmitter's name continues the title's line (the title ends in " -"), up to the
// search box; a name too long for that room is shortened and whole in its tooltip.
void placeNameAfterTitle(QLabel *title, QLabel *name, const QWidget *search)
{
    // Both labels are polished before measuring so that their font metrics reflect any style sheet
    // font, not the default one.
    title->ensurePolished();
    name->ensurePolished();
    // The name starts 8 px after the title's drawn text: a title at x 40 whose text is 300 px wide
    // puts the name at 348.
    const int left = title->x() + title->fontMetrics().horizontalAdvance(title->text()) + 8;
    // The name stops 12 px short of the search box; without a search box it stops at the title's
    // own right edge.
    const int right = (search ? search->x() : title->geometry().right()) - 12;
    // A title that reaches past the search box gives a zero width instead of a negative one.
    name->setGeometry(left, title->y(), std::max(0, right - left), title->height());
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The full name is read from the "wholeText" property, not from the label's text, because
    // after the first call the text holds the shortened form and shortening it again would lose
    // more of the name.
    const QString whole = name->property("wholeText").toString();
    const QString shown = name->fontMetrics().elidedText(whole, Qt::ElideRight, name->width());
    name->setText(shown);
    // The tooltip is cleared when the whole name fits, so it only appears when the shown name was
    // cut.
    name->setToolTip(shown == whole ? QString() : whole);
}
using W = RadioMotorsWorkflow;

// The row's order sets the indexes below: 2, 3 and 4 are APAGAR, ADICIONAR and ADICIONAR VÁRIOS,
// while 0, 1 and 5 become navigation to the devices page, a sync and the cameras page. Reordering
// the row means updating both index lists.
CortinasSheet buildCortinasSheet(QWidget *p, const BrandLook &look)
{
    background(p, u"imgFundoCortinas"_s);
    QLabel *heading = title(p, u"LabelTituloCortinas"_s, LB_CORTINAS_CADASTRADAS);
    // This geometry is only a start; placeNameAfterTitle moves and resizes the label on every
    // rebuild.
    QLabel *name = label(p, u"TextNameCortinas"_s, {}, 40, 58, 400, 24);
    const SearchBox search = searchBox(p, u"Cortinas"_s);
    auto *strip = carousel(p, u"PanelCarrosselCortinas"_s, u"ImageCarrosselCortinas"_s, 90, 300);
    look.dressCarousel(strip, BrandLook::Strip::Large);
    look.dressSearchButtons(search.search, search.clear);
    const auto buttons = buttonRow(p, {{u"btnCortinaVoltar"_s, BT_VOLTAR},
                                       {u"btnCortinasSync"_s, BT_SYNC},
                                       {u"btnCortinaApagar"_s, BT_APAGAR},
                                       {u"btnCortinaAdicionar"_s, BT_ADICIONAR},
                                       {u"btnCortinaAdicionarVarios"_s, BT_ADICIONAR_VARIOS},
                                       {u"btnCortinaAvancar"_s, BT_AVANCAR}});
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

// Vertical offset of every tile inside the strip.
constexpr int kTileTop = 18;
// The right arrow appears only when there are more than four tiles.
constexpr int kTilesWithoutArrow = 4;
// Scroll amount per tile when jumping to the end: six tiles give position 960.
constexpr int kScrollStep = 160;

// A radio tile bound to its channel record.
class TCortinaPanel final : public TPanelCortina
{
public:
    // The tile only points at the channel record; the record points back through carousel_item,
    // which makeScrollBoxCortinas sets.
    TCortinaPanel(TCargas *channel, QWidget *parent) : TPanelCortina(parent), m_channel(channel) {}
    // The tile signals carry this value as TIdObject*, which the page's handlers cast back to
    // TCargas.
    TIdObject *tileData() const override { return m_channel; }
    TCargas *channel() const { return m_channel; }

private:
    TCargas *m_channel;
};

// Every press on a tile first clears the replacement target; in full mode a right or
// middle press makes the tile's channel the target.
class ReplacementTarget final : public QObject
{
public:
    // full is the program's VersaoFull flag at the time the tile is made.
    ReplacementTarget(CortinasPage &page, TCargas *channel, bool full, QObject *parent)
        : QObject(parent), m_page(page), m_channel(channel), m_full(full)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only presses are handled. Clearing first means a left press after a right press drops
        // the earlier target, so the context menu cannot act on a channel the user has moved away
        // from.
        if (event->type() == QEvent::MouseButtonPress) {
            m_page.objMVXSubstituicao = nullptr;
            const auto button = static_cast<QMouseEvent *>(event)->button();
            if (m_full && (button == Qt::RightButton || button == Qt::MiddleButton))
                m_page.objMVXSubstituicao = m_channel;
        }
        // The press is never consumed, so the tile and its parts still react to it.
        return false;
    }

private:
    CortinasPage &m_page;
    TCargas *m_channel;
    bool m_full;
};

} // namespace

// The page is parented to the host's window and is deleted with it; the workflow gets this page as
// its view.
CortinasPage::CortinasPage(QWidget &sheet, PageHost &host, PageServices services,
                           PictureLists &pictures, const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_services(services), m_pictures(pictures),
      m_workflow(services, *this)
{
    // The sheet is built before any connection, because the connections below use its buttons and
    // search box.
    m_sheet = buildCortinasSheet(&sheet, look);
    PanelCarrosselCortinas = m_sheet.carousel;
    m_title = m_sheet.title;
    m_search = m_sheet.search.edit;
    pmMVX = new QMenu(&host.widget());
    pmMVX->setObjectName(u"pmMVX"_s);
    pmiSubstituirMVX = pmMVX->addAction(LB_SUBSTITUIR_DISPOSITIVO);
    pmiSubstituirMVX->setObjectName(u"pmiSubstituirMVX"_s);
    // The action stays hidden until a context menu request reads the session's parameters.
    pmiSubstituirMVX->setVisible(false);
    connect(pmiSubstituirMVX, &QAction::triggered, this, &CortinasPage::pmiSubstituirMVXClick);

    // Each connection has this page as its context, so it ends when the page is destroyed.
    const auto onClick = [this](QPushButton *button, auto action) {
        connect(button, &QPushButton::clicked, this, action);
    };
    onClick(m_sheet.adicionar, [this] { AdicionarCortinaClick(); });
    onClick(m_sheet.adicionarVarios, [this] { btnCortinaAdicionarVariosClick(); });
    onClick(m_sheet.apagar, [this] { RemoveSelectedCortinasClick(); });
    connectSearch(m_sheet.search, this, [this] { btnPesquisarCortinasClick(); });
    // The central's answer to a motor registration shows or hides ADICIONAR through
    // radioMotorAnswer.
    connect(&services.link, &CentralLink::radioMotorAnswer, this, &CortinasPage::radioMotorAnswer);
}

void CortinasPage::TabCortinasShow()
{
    makeScrollBoxCortinas();
}

void CortinasPage::radioMotorAnswer(bool ok)
{
    m_sheet.adicionar->setVisible(ok);
}

// Plugs, lamps and controllers use the on/off pictures and dimmers the dimmer pictures; every
// other type, curtains included, uses the curtain pictures.
TImageListIcon *CortinasPage::iconListFor(int tipo) const
{
    switch (tipo) {
    case W::Plug:
    case W::Lamp:
    case W::Controller:
        return &m_pictures.imageListOnOff;
    case W::Dimmer:
        return &m_pictures.imageListDimmer;
    default:
        return &m_pictures.imageListCortina;
    }
}

// After the rebuild, scrolling to the end hides the right arrow and shows the left one only when
// there are more than four live channels. The count is of all live channels, not only the filtered
// tiles.
void CortinasPage::makeScrollBoxCortinas(bool scrollToEnd)
{
    makeScrollBoxCortinas();
    if (!scrollToEnd)
        return;
    auto *strip = PanelCarrosselCortinas->ScrollBoxCarrossel;
    strip->setPosition(strip->tileCount() * kScrollStep);
    PanelCarrosselCortinas->ImageSetaDireita->hide();
    PanelCarrosselCortinas->ImageSetaEsquerda->setVisible(m_workflow.liveChannelCount() >
                                                          kTilesWithoutArrow);
}

void CortinasPage::makeScrollBoxCortinas()
{
    m_services.traceLine(u"making MVX"_s);
    TVexAdvScrollBox *strip = PanelCarrosselCortinas->ScrollBoxCarrossel;
    // The old tiles are destroyed first, so a rebuild replaces the tiles instead of adding to
    // them.
    destroyTiles(strip);
    const int n = m_workflow.liveChannelCount();
    // With three live channels the title reads "CORTINAS CADASTRADAS (3) -", using the built-in
    // text when the language file leaves it empty. The count ignores the filter.
    m_title->setText(
        (LB_CORTINAS_CADASTRADAS.isEmpty() ? u"CORTINAS CADASTRADAS "_s : LB_CORTINAS_CADASTRADAS) +
        u"("_s + QString::number(n) + u") -"_s);
    QLabel *name = m_sheet.name;
    // Without a transmitter the property is left as it is, so the previous name stays.
    if (TDispositivos *device = m_workflow.transmitter())
        name->setProperty("wholeText", device->nome);
    placeNameAfterTitle(m_title, name, m_search);
    // APAGAR is shown only while the central is active; the add buttons follow the workflow's own
    // rules.
    m_sheet.apagar->setVisible(m_workflow.centralActive());
    m_sheet.adicionar->setVisible(m_workflow.canAdd());
    m_sheet.adicionarVarios->setVisible(m_workflow.canAddMany());
    // Every rebuild starts at the left end, so the left arrow is hidden, and the right arrow shows
    // only past four live channels.
    PanelCarrosselCortinas->ImageSetaEsquerda->hide();
    PanelCarrosselCortinas->ImageSetaDireita->setVisible(n > kTilesWithoutArrow);

    const bool active = m_workflow.centralActive();
    int sumWidth = 0;
    // Tiles are laid from left to right, each at the sum of the earlier tiles' widths: widths 160,
    // 160 and 160 give x = 0, 160 and 320.
    for (TCargas *channel : m_workflow.channelsForTiles(m_search->text())) {
        auto *tile = new TCortinaPanel(channel, strip->contents());
        tile->setObjectName(u"cortina_"_s + QString::number(channel->canal));
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(channel->nome);
        tile->setEndereco(channel->canal);
        TImageListIcon *list = iconListFor(channel->tipo_equipamento_mvx);
        tile->setImageListIcon(list);
        // A negative index means the record's icon id is not in the list, and the tile keeps its
        // default picture.
        const int position = list->getIndexById(channel->icones_id);
        if (position >= 0)
            tile->setImageIndex(position);
        // The address arrows and the "+" are shown only while the central is active.
        tile->ImageSetasEndereco->setVisible(active);
        tile->LabelSetasEndereco->setVisible(active);
        tile->lbMais->setVisible(active);
        tile->setTipoEquipamentoMVX(channel->tipo_equipamento_mvx);
        QObject::connect(tile, &PictureChoiceTile::OnIconClick,
                         [this](QWidget *sender, TIdObject *) { painelIconesCortina(sender); });
        QObject::connect(
            tile, &PictureChoiceTile::excluirClick,
            [this](QWidget *, TIdObject *data) { ApagaItemCortina(static_cast<TCargas *>(data)); });
        QObject::connect(tile, &TPanelCortina::OnAdicionarOutroMVXClick,
                         [this](QWidget *, TIdObject *data) {
                             CortinaAdicionarOutro(static_cast<TCargas *>(data));
                         });
        // Builds one handler per command; each handler sends that command to the channel address
        // of the tile's record.
        const auto test = [this](int comando) {
            return [this, comando](QWidget *, TIdObject *data) {
                m_workflow.OrvinCortinaTest(static_cast<TCargas *>(data)->canal, comando);
            };
        };
        QObject::connect(tile, &TPanelCortina::OnAbrirButtonClick, test(W::Up));
        QObject::connect(tile, &TPanelCortina::OnPararButtonClick, test(W::Stop));
        QObject::connect(tile, &TPanelCortina::OnFecharButtonClick, test(W::Down));
        // Until the tile is marked created at the end of this loop, a save only flags the record
        // as modified. After that it also copies the name and, when chosen, the picture.
        QObject::connect(tile, &PictureChoiceTile::OnSave, [](QWidget *sender, TIdObject *data) {
            auto *t = static_cast<TCortinaPanel *>(sender);
            auto *row = static_cast<TCargas *>(data);
            if (t->created) {
                row->nome = t->Text();
                // The record takes the picture shown only when the user chose it.
                const TImageListIcon *list = t->ImageListIcon();
                // The index is checked against the list's size before its id is read.
                if (list && t->pictureChosen() && t->ImageIndex() < list->count())
                    row->icones_id = list->item(t->ImageIndex()).id;
            }
            row->modificado = true;
        });
        // The filter is parented to the tile, so it is deleted with the tile.
        auto *target = new ReplacementTarget(*this, channel, m_services.state.VersaoFull, tile);
        // The filter is installed on the tile and on each of its parts, because a press on a child
        // widget is delivered to the child and not to the tile's filter.
        for (QWidget *part :
             {static_cast<QWidget *>(tile), static_cast<QWidget *>(tile->ImageIcone),
              static_cast<QWidget *>(tile->ImageBotaoEsquerda),
              static_cast<QWidget *>(tile->ImageBotaoDireita),
              static_cast<QWidget *>(tile->ImageFundo)}) {
            // Parts the tile does not have are skipped.
            if (part)
                part->installEventFilter(target);
        }
        // The parts pass their context menu request on to the tile.
        tile->setContextMenuPolicy(Qt::CustomContextMenu);
        // The permission is read again from the session's parameters on every request. The menu
        // opens only when replacement is allowed and the press that came before this request set a
        // target.
        connect(tile, &QWidget::customContextMenuRequested, this, [this, tile](const QPoint &at) {
            pmiSubstituirMVX->setVisible(
                m_services.session.current_parametros.alfa_substitui_dispositivo);
            if (pmiSubstituirMVX->isVisible() && objMVXSubstituicao)
                pmMVX->popup(tile->mapToGlobal(at));
        });
        tile->show();
        // The channel record points back to its tile.
        channel->carousel_item = tile;
        // Set last, so any save raised while the tile was being filled does not overwrite the
        // record's name or picture.
        tile->created = true;
        m_services.traceLine(u"created MVX: "_s + channel->nome);
    }
    TrimAppMemorySize();
}

// Without a target the action does nothing. The wizard deletes itself on close, and the guarded
// pointer then becomes null.
void CortinasPage::pmiSubstituirMVXClick()
{
    if (!objMVXSubstituicao)
        return;
    m_replacementWizard =
        new TfrmWizardSubstituicaoMVX(m_services, objMVXSubstituicao, &m_host.widget());
    m_replacementWizard->setAttribute(Qt::WA_DeleteOnClose);
    m_replacementWizard->exec();
}

void CortinasPage::AdicionarCortinaClick()
{
    m_host.clearFocus();
    m_services.traceLine(u"adding new MVX"_s);
    // When the workflow uses no chooser, the type is fixed to curtain and pairing starts at once.
    if (!m_workflow.usesChooser()) {
        m_workflow.TipoEquipamentoMVX = W::Curtain;
        showPair();
        return;
    }
    showChooser();
}

void CortinasPage::showChooser()
{
    // The chooser lives on the stack, and m_chooser points at it only while exec runs.
    Torvin_escolher_mvx chooser(&m_host.widget());
    m_chooser = &chooser;
    chooser.exec();
    m_chooser = nullptr;
    // A chosen() of 0 means nothing was picked and the flow ends. Otherwise the type is stored and
    // the pairing wizard is opened after NextDialogMs.
    if (const int tipo = chooser.chosen()) {
        m_workflow.TipoEquipamentoMVX = tipo;
        // The wizard opens once the chooser has gone.
        m_services.pacer.later(W::NextDialogMs, [this] { showPair(); });
    }
}

void CortinasPage::showPair()
{
    Torvin_wizard wizard(m_workflow, m_services.state.settings.sistema,
                         m_services.state.brandImages, &m_host.widget());
    // The wizard can ask for the chooser again; it is reopened after the same delay, so chooser
    // and wizard can alternate until the user leaves one of them.
    connect(&wizard, &Torvin_wizard::chooserWanted, this,
            [this] { m_services.pacer.later(W::NextDialogMs, [this] { showChooser(); }); });
    m_wizard = &wizard;
    wizard.ShowPair();
    m_wizard = nullptr;
}

// After the bulk dialog closes, the tiles are rebuilt and scrolled to the end, where the new
// channels appear.
void CortinasPage::btnCortinaAdicionarVariosClick()
{
    m_host.clearFocus();
    Torvin_cortina_adicionar_varios dialog(m_workflow, &m_host.widget());
    m_bulk = &dialog;
    dialog.exec();
    m_bulk = nullptr;
    makeScrollBoxCortinas(true);
}

void CortinasPage::RemoveSelectedCortinasClick()
{
    m_host.clearFocus();
    m_services.traceLine(u"removing MVX"_s);
    // qobject_cast skips every widget in the strip that is not a curtain tile.
    for (QWidget *tile : PanelCarrosselCortinas->ScrollBoxCarrossel->tiles()) {
        if (auto *cortina = qobject_cast<TPanelCortina *>(tile))
            cortina->ShowExclude();
    }
}

void CortinasPage::hideSelectedCortina()
{
    for (QWidget *tile : PanelCarrosselCortinas->ScrollBoxCarrossel->tiles()) {
        if (auto *cortina = qobject_cast<TPanelCortina *>(tile))
            cortina->HideExclude();
    }
}

void CortinasPage::btnPesquisarCortinasClick()
{
    m_host.clearFocus();
    makeScrollBoxCortinas();
}

void CortinasPage::CortinaAdicionarOutro(TCargas *channel)
{
    // The workflow is prepared with the tile's channel before the pairing wizard runs for it.
    m_workflow.prepareAddOther(channel);
    Torvin_wizard wizard(m_workflow, m_services.state.settings.sistema,
                         m_services.state.brandImages, &m_host.widget());
    m_wizard = &wizard;
    wizard.ShowPair();
    m_wizard = nullptr;
}

void CortinasPage::ApagaItemCortina(TCargas *channel)
{
    // The delete markers are hidden before the unpair wizard opens.
    hideSelectedCortina();
    m_workflow.prepareUnpair(channel);
    Torvin_wizard wizard(m_workflow, m_services.state.settings.sistema,
                         m_services.state.brandImages, &m_host.widget());
    m_wizard = &wizard;
    wizard.ShowUnPair();
    m_wizard = nullptr;
}

void CortinasPage::painelIconesCortina(QWidget *tile)
{
    // The OnIconClick connections in makeScrollBoxCortinas pass TCortinaPanel tiles as the sender,
    // which this cast relies on.
    auto *cortina = static_cast<TCortinaPanel *>(tile);
    TfrmSelectIconCortina chooser(cortina->ImageListIcon(), cortina, &m_host.widget());
    chooser.exec();
}

void CortinasPage::entered()
{
    TabCortinasShow();
}
