/*
 * Builds the sheet listing the IR codes of the current remote control. Its tiles are rebuilt on
 * entry, on a search and when the workflow asks, and destroyed when the page is left. Tiles send
 * icon choice, delete, database lookup, learning and save to the page; the add, bulk add and
 * delete buttons go through the workflow and its dialogs. The page owns the code exchange and a
 * default bell, which setSound may replace. Modal dialogs are tracked in m_bulk and m_codeDialog
 * only while they run. Learning uses a non-blocking wait dialog that deletes itself once finished.
 */
#include "ui/pages/IrsPage.h"

#include "app/FuncoesKivo.h"
#include "app/MainHelpers.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "model/IrBlasterRecords.h"
#include "model/Session.h"
#include "pages/devices/DevicesWorkflow.h"
#include "pages/frame/MainPages.h"
#include "pages/ir/IrCodeExchange.h"
#include "pages/ir/IrLimits.h"
#include "ui/BrandLook.h"
#include "ui/PictureLists.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/controls/TfrmSelectIcon.h"
#include "ui/main/PageHost.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/IrTiles.h"
#include "ui/pages/PageBuilder.h"
#include "ui/pages/Twaitlearningnew.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;
using W = IrCodesWorkflow;

// Vertical offset of every tile inside the strip's contents.
constexpr int kTileTop = 18;
// Scroll distance asked per tile to reach the end: with 12 tiles the strip is moved to position
// 1920.
constexpr int kScrollStep = 160;

// The controls the page uses itself.
struct IrsSheet
{
    TPanelCarrossel *carousel;
    QLabel *remoteName;
    SearchBox search;
    QPushButton *apagar;
    QPushButton *adicionar;
    QPushButton *adicionarVarios;
    std::vector<NavigationButton> navigation;
};

IrsSheet buildIrsSheet(QWidget *p, const BrandLook &look)
{
    background(p, u"imgFundoIRs"_s);
    title(p, u"LabelTituloIRs"_s, LB_BOTOES_CONTROLE_REMOTO);
    QLabel *name = label(p, u"TextNameControle"_s, {}, 40, 58, 400, 24);
    const SearchBox search = searchBox(p, u"BotoesControles"_s);
    auto *strip = carousel(p, u"PanelCarrosselIRs"_s, u"ImageCarrosselIRs"_s, 90, 300);
    look.dressCarousel(strip, BrandLook::Strip::Large);
    look.dressSearchButtons(search.search, search.clear);
    const auto buttons = buttonRow(p, {{u"btnIRsVoltar"_s, BT_VOLTAR},
                                       {u"btnIRSSync"_s, BT_SYNC},
                                       {u"btnIRsApagar"_s, BT_APAGAR},
                                       {u"btnIRsAdicionar"_s, BT_ADICIONAR},
                                       {u"btnIRsAdicionarVarios"_s, BT_ADICIONAR_VARIOS},
                                       {u"btnIRsAvancar"_s, BT_AVANCAR}});
    // Buttons 2 to 4 are APAGAR, ADICIONAR and ADICIONAR VARIOS and are kept for the page's own
    // handlers. Only buttons 0, 1 and 5 become navigation.
    return {strip,
            name,
            search,
            buttons[2],
            buttons[3],
            buttons[4],
            navigationButtons(buttons, {{0, NavigationAction::PreviousPageButton},
                                        {1, NavigationAction::Sync},
                                        {5, NavigationAction::GoCameras}})};
}

// The desktop's bell: it has no pitch or length of its own.
class BellSound final : public IrSignalSound
{
public:
    // Pitch and length are ignored; every call is the same system beep.
    void beep(int, int) override { QApplication::beep(); }
};

} // namespace

IrsPage::IrsPage(QWidget &sheet, PageHost &host, PageServices services, IrCatalogueSource catalogue,
                 PictureLists &pictures, const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_services(services), m_catalogue(catalogue),
      m_pictures(pictures), m_workflow(services, *this), m_bell(std::make_unique<BellSound>())
{
    m_exchange = std::make_unique<IrCodeExchange>(m_services);
    // m_sound starts at the owned bell, so it is set before any dialog can use it.
    m_sound = m_bell.get();
    const IrsSheet built = buildIrsSheet(&sheet, look);
    PanelCarrosselIRs = built.carousel;
    m_navigation = built.navigation;
    m_search = built.search.edit;
    m_remoteName = built.remoteName;
    m_adicionar = built.adicionar;
    m_adicionarVarios = built.adicionarVarios;

    // Connecting with this as context drops each connection when the page is destroyed.
    const auto onClick = [this](QPushButton *button, auto action) {
        connect(button, &QPushButton::clicked, this, action);
    };
    onClick(m_adicionar, [this] { AdicionarIRClick(); });
    onClick(m_adicionarVarios, [this] { btnIRsAdicionarVariosClick(); });
    onClick(built.apagar, [this] { RemoveSelectedIRClick(); });
    connectSearch(built.search, this, [this] { btnPesquisarBotoesControlesClick(); });
}

IrsPage::~IrsPage() = default;

void IrsPage::setSound(IrSignalSound *sound)
{
    // A null argument restores the bell, so m_sound is never null.
    m_sound = sound ? sound : m_bell.get();
}

void IrsPage::TabSheetIRShow()
{
    makeTiles(false);
    // Showing the tab always gives the unfiltered list, scrolled to its left end.
    PanelCarrosselIRs->ScrollBoxCarrossel->setPosition(0);
}

void IrsPage::makeScrollBoxIAVsCanaisIRs(bool scrollToEnd)
{
    makeTiles(false);
    if (!scrollToEnd)
        return;
    auto *strip = PanelCarrosselIRs->ScrollBoxCarrossel;
    // Moves the strip toward its end; with 10 tiles the position asked is 1600. The right arrow is
    // then hidden, and the left one is shown only when there are more live codes than
    // TilesWithoutArrow.
    strip->setPosition(strip->tileCount() * kScrollStep);
    PanelCarrosselIRs->ImageSetaDireita->hide();
    PanelCarrosselIRs->ImageSetaEsquerda->setVisible(m_workflow.liveCodeCount() >
                                                     W::TilesWithoutArrow);
}

void IrsPage::makeTiles(bool filtered)
{
    m_services.traceLine(u"making irs"_s);
    // The workflow decides whether both add buttons show, and this is applied on every rebuild.
    const bool add = m_workflow.addButtonsShown();
    m_adicionar->setVisible(add);
    m_adicionarVarios->setVisible(add);
    TVexAdvScrollBox *strip = PanelCarrosselIRs->ScrollBoxCarrossel;
    destroyTiles(strip);
    PanelCarrosselIRs->ImageSetaEsquerda->hide();
    PanelCarrosselIRs->ImageSetaDireita->setVisible(m_workflow.liveCodeCount() >
                                                    W::TilesWithoutArrow);
    int sumWidth = 0;
    // An unfiltered pass asks with an empty string; a filtered one uses the search box text.
    for (Tiavsirs *code : m_workflow.codesForTiles(filtered ? m_search->text() : QString())) {
        // The code text goes through str_replace and is written back into the record on every
        // rebuild.
        code->codigo = str_replace(code->codigo);
        auto *tile = new TIAVsCanaisIRsGatewayIRPanel(code, strip->contents());
        tile->setObjectName(u"ir_"_s + QString::number(code->key));
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(code->nome);
        tile->setImageListIcon(&m_pictures.imageList);
        // A negative index means the icon id is not in the list, and the tile keeps its default
        // image.
        const int position = m_pictures.imageList.getIndexById(code->icones_id);
        if (position >= 0)
            tile->setImageIndex(position);
        // The database button's text is set only when the label is not empty.
        if (!BT_BANCO_DADOS.isEmpty())
            tile->ImageBotaoBanco->setText(BT_BANCO_DADOS);
        // The learn button shows only in a filtered view.
        tile->ImageBotaoAprender->setVisible(filtered);
        QObject::connect(tile, &PictureChoiceTile::OnIconClick,
                         [this, tile](QWidget *, TIdObject *) {
                             TfrmSelectIcon chooser(tile->ImageListIcon(), tile, &m_host.widget());
                             chooser.exec();
                         });
        // The delete marks are hidden on every tile before the workflow removes the code.
        QObject::connect(tile, &PictureChoiceTile::excluirClick,
                         [this](QWidget *, TIdObject *data) {
                             hideSelectedIR();
                             m_workflow.ApagaItemIR(static_cast<Tiavsirs *>(data));
                         });
        QObject::connect(tile, &TPanelIR::OnDBButtonClick, [this](QWidget *, TIdObject *data) {
            bancodadosCodigoIr(static_cast<Tiavsirs *>(data));
        });
        QObject::connect(tile, &TPanelIR::OnLearnButtonClick, [this](QWidget *, TIdObject *data) {
            aprenderCodigoIr(static_cast<Tiavsirs *>(data));
        });
        QObject::connect(tile, &PictureChoiceTile::OnSave, [tile](QWidget *, TIdObject *data) {
            if (!tile->created)
                return;
            auto *row = static_cast<Tiavsirs *>(data);
            row->nome = tile->Text();
            // The record takes the picture shown only when the user chose it.
            if (TImageListIcon *list = tile->ImageListIcon(); list && tile->pictureChosen() &&
                                                              tile->ImageIndex() >= 0 &&
                                                              tile->ImageIndex() < list->count())
                row->icones_id = list->item(tile->ImageIndex()).id;
            row->modificado = true;
        });
        tile->show();
        // The record keeps a pointer back to its tile.
        code->carousel_item = tile;
        tile->created = true;
        m_services.traceLine(u"created ir: "_s + code->nome);
    }
    TrimAppMemorySize();
}

void IrsPage::AdicionarIRClick()
{
    m_host.clearFocus();
    m_workflow.AdicionarIRClick();
}

void IrsPage::btnIRsAdicionarVariosClick()
{
    m_host.clearFocus();
    if (!m_workflow.bulkImportAllowed())
        return;
    // m_bulk points at the dialog only while exec runs. Whatever the result, the tiles are then
    // rebuilt and scrolled to the end.
    Tconfirmirdbbotoes dialog(m_workflow, m_catalogue, &m_host.widget());
    m_bulk = &dialog;
    dialog.exec();
    m_bulk = nullptr;
    makeScrollBoxIAVsCanaisIRs(true);
}

void IrsPage::RemoveSelectedIRClick()
{
    m_host.clearFocus();
    // Shows the delete mark on each code tile; qobject_cast skips any widget in the strip that is
    // not a TPanelIR.
    for (QWidget *tile : PanelCarrosselIRs->ScrollBoxCarrossel->tiles()) {
        if (auto *ir = qobject_cast<TPanelIR *>(tile))
            ir->ShowExclude();
    }
}

void IrsPage::hideSelectedIR()
{
    for (QWidget *tile : PanelCarrosselIRs->ScrollBoxCarrossel->tiles()) {
        if (auto *ir = qobject_cast<TPanelIR *>(tile))
            ir->HideExclude();
    }
}

void IrsPage::btnPesquisarBotoesControlesClick()
{
    m_host.clearFocus();
    // When showsAll judges the search text to mean everything, the tiles are built unfiltered.
    makeTiles(!DevicesWorkflow::showsAll(m_search->text()));
}

void IrsPage::bancodadosCodigoIr(Tiavsirs *code)
{
    m_services.session.current_ir = code;
    // current_iav changes only when the code has a remote control with a parent blaster; otherwise
    // the previous value stays.
    if (code->iav_canal && code->iav_canal->iav_pai)
        m_services.session.current_iav = code->iav_canal->iav_pai;
    Tconfirmirdbnew dialog(m_services, *m_exchange, *m_sound, m_catalogue, &m_host.widget());
    // m_codeDialog points at the dialog only while exec runs.
    m_codeDialog = &dialog;
    dialog.exec();
    m_codeDialog = nullptr;
}

void IrsPage::aprenderCodigoIr(Tiavsirs *code)
{
    m_services.session.current_ir = code;
    // Learning starts before the wait dialog opens.
    m_exchange->startLearning();
    auto *wait = new Twaitlearningnew(m_services.state.brandImages, &m_host.widget());
    wait->setTimeoutMs(IrCodeDialogWorkflow::LearningTimeoutMs);
    // open does not block, and the dialog deletes itself once it finishes, whatever the way it
    // ended.
    connect(wait, &QDialog::finished, wait, &QObject::deleteLater);
    // A failed capture rejects the wait and a learnt code accepts it, both silently.
    connect(m_exchange.get(), &IrCodeExchange::captureFailed, wait, &QDialog::reject);
    // A code that arrives ends the wait; only a wait that runs out says nothing came.
    connect(m_exchange.get(), &IrCodeExchange::codeLearnt, wait, &QDialog::accept);
    connect(wait, &Twaitlearningnew::timedOut, this, [this] {
        m_services.ui.showMessage(MSG_NENHUM_CODIGO_APRENDIDO, MessageIcon::Information,
                                  MessageButtons::Ok, {});
    });
    wait->open();
}

void IrsPage::entered()
{
    // The remote's name is set only when a current remote control exists; otherwise the label
    // keeps its earlier text.
    if (const Tiavscanais *remote = m_services.session.current_canal)
        m_remoteName->setText(remote->nome);
    TabSheetIRShow();
}

void IrsPage::left()
{
    // The tiles point at the codes of the remote control shown; the page makes them anew
    // each time it is shown.
    ::destroyTiles(PanelCarrosselIRs->ScrollBoxCarrossel);
}
