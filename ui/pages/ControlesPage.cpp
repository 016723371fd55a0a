#include "ui/pages/ControlesPage.h"

#include "app/FuncoesKivo.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/TMainEstrutura.h"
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

constexpr int kTileTop = 57;
constexpr int kScrollStep = 160;

void buildControlesSheet(QWidget *p)
{
    background(p, u"imgFundoControles"_s);
    title(p, u"LabelTituloControles"_s, u"CONTROLES REMOTOS"_s);
    label(p, u"TextNameIAV"_s, {}, 40, 58, 400, 24);
    searchBox(p, u"Controles"_s);
    carousel(p, u"PanelCarrosselControles"_s, u"ImageCarrosselControles"_s, 90, 300);
    buttonRow(p, {{u"btnControlesVoltar"_s, u"VOLTAR"_s},
                  {u"btnControlesSync"_s, u"SYNC"_s},
                  {u"btnControlesApagar"_s, u"APAGAR"_s},
                  {u"btnControlesApagarTudo"_s, u"APAGAR TUDO"_s},
                  {u"btnControlesAdicionar"_s, u"ADICIONAR"_s},
                  {u"btnControlesAvancar"_s, u"AVANÇAR"_s}});
}

} // namespace

ControlesPage::ControlesPage(QWidget &sheet, TMainEstrutura &window, PageServices services)
    : QObject(&window), m_window(window), m_services(services), m_workflow(services, *this)
{
    buildControlesSheet(&sheet);
    PanelCarrosselControles = window.findChild<TPanelCarrossel *>(u"PanelCarrosselControles"_s);
    m_title = window.findChild<QLabel *>(u"LabelTituloControles"_s);
    m_search = window.findChild<QLineEdit *>(u"edtPesquisarControles"_s);

    const auto onClick = [this](const QString &name, auto action) {
        connect(m_window.findChild<QPushButton *>(name), &QPushButton::clicked, this, action);
    };
    onClick(u"btnControlesAdicionar"_s, [this] {
        m_window.ActiveControlNil();
        m_workflow.addNewCanal();
    });
    onClick(u"btnControlesApagar"_s, [this] { RemoveSelectedCanalClick(); });
    onClick(u"btnControlesApagarTudo"_s, [this] { btnControlesApagarTudoClick(); });
    onClick(u"btnPesquisarControles"_s, [this] { btnPesquisarControlesClick(); });
    onClick(u"btnLimparControles"_s, [this] {
        m_search->clear();
        btnPesquisarControlesClick();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &ControlesPage::btnPesquisarControlesClick);
    connect(&window, &TMainEstrutura::keyReleased, this, [this](int key) {
        if (key == Qt::Key_Escape)
            hideSelectedCanal();
    });
    connect(&services.link, &CentralLink::deleteAllIrAnswer, this, [this](bool ok) {
        if (m_deleteAll)
            m_deleteAll->deleteAllAnswer(ok);
    });
}

void ControlesPage::TabSheetControlesShow()
{
    makeScrollBoxIAVsCanais(false);
    PanelCarrosselControles->ScrollBoxCarrossel->setPosition(0);
}

void ControlesPage::makeScrollBoxIAVsCanais(bool scrollToEnd)
{
    makeTiles();
    if (!scrollToEnd)
        return;
    auto *strip = PanelCarrosselControles->ScrollBoxCarrossel;
    strip->setPosition(strip->tileCount() * kScrollStep);
    PanelCarrosselControles->ImageSetaDireita->hide();
    PanelCarrosselControles->ImageSetaEsquerda->setVisible(m_workflow.liveRemoteCount() >
                                                           W::TilesWithoutArrow);
}

void ControlesPage::makeTiles()
{
    m_services.traceLine(u"making iavs channels"_s);
    m_title->setText(m_workflow.title());
    if (const Tiavs *iav = m_workflow.blaster())
        m_window.findChild<QLabel *>(u"TextNameIAV"_s)->setText(iav->nome);
    TVexAdvScrollBox *strip = PanelCarrosselControles->ScrollBoxCarrossel;
    destroyTiles(strip);
    PanelCarrosselControles->ImageSetaEsquerda->hide();
    PanelCarrosselControles->ImageSetaDireita->setVisible(m_workflow.liveRemoteCount() >
                                                          W::TilesWithoutArrow);
    const TBancoDados *db = m_services.session.current_bancodados();
    int sumWidth = 0;
    for (Tiavscanais *remote : m_workflow.remotesForTiles(m_search->text())) {
        auto *tile = new TIAVsCanaisGatewayIconPanel(remote, strip->contents());
        tile->setObjectName(u"canal_"_s + QString::number(remote->numero));
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(remote->nome);
        tile->SetColor(m_services.state.settings.sistema);
        if (db) {
            const int icon = db->licones.getIndexById(remote->icones_id);
            if (icon >= 0)
                tile->setImageName(db->licones.Items(icon)->arquivo);
        }
        tile->OnDblClick = [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxIAVsCanaisOnClick(static_cast<Tiavscanais *>(data));
        };
        tile->excluirClick = [this](QWidget *, TIdObject *data) {
            hideSelectedCanal();
            m_workflow.ApagaItemCanal(static_cast<Tiavscanais *>(data));
        };
        tile->OnSave = [tile](QWidget *, TIdObject *data) {
            if (!tile->created)
                return;
            auto *row = static_cast<Tiavscanais *>(data);
            row->nome = tile->Text();
            row->modificado = true;
        };
        tile->show();
        remote->carousel_item = tile;
        tile->created = true;
        m_services.traceLine(u"create iav_channel: "_s + remote->nome);
    }
    TrimAppMemorySize();
}

void ControlesPage::openIrCodes()
{
    if (const Tiavscanais *remote = m_services.session.current_canal)
        m_window.findChild<QLabel *>(u"TextNameControle"_s)->setText(remote->nome);
    m_window.showPage(MainPages::TabSheetIR);
}

void ControlesPage::RemoveSelectedCanalClick()
{
    m_window.ActiveControlNil();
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
    m_window.ActiveControlNil();
    m_services.traceLine(u"erasing all"_s);
    Tconfirmirboxdeletartudo dialog(m_workflow, m_services.session.current_dispositivo, &m_window);
    m_deleteAll = &dialog;
    dialog.exec();
    m_deleteAll = nullptr;
    m_services.pacer.later(W::RebuildAfterDeleteMs, [this] {
        makeScrollBoxIAVsCanais(false);
        m_services.session.ptodelete = nullptr;
    });
}

void ControlesPage::btnPesquisarControlesClick()
{
    m_window.ActiveControlNil();
    makeTiles();
}

void ControlesPage::entered()
{
    TabSheetControlesShow();
}
