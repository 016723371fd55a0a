#include "ui/pages/IrsPage.h"

#include "app/FuncoesKivo.h"
#include "app/MainHelpers.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "model/IrBlasterRecords.h"
#include "model/Session.h"
#include "pages/devices/DevicesWorkflow.h"
#include "pages/frame/MainPages.h"
#include "pages/ir/IrCodeExchange.h"
#include "pages/ir/IrLimits.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/controls/TfrmSelectIcon.h"
#include "ui/main/TMainEstrutura.h"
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

constexpr int kTileTop = 18;
constexpr int kScrollStep = 160;

void buildIrsSheet(QWidget *p)
{
    background(p, u"imgFundoIRs"_s);
    title(p, u"LabelTituloIRs"_s, u"BOTÕES DE CONTROLE REMOTO"_s);
    label(p, u"TextNameControle"_s, {}, 40, 58, 400, 24);
    searchBox(p, u"BotoesControles"_s);
    carousel(p, u"PanelCarrosselIRs"_s, u"ImageCarrosselIRs"_s, 90, 300);
    buttonRow(p, {{u"btnIRsVoltar"_s, u"VOLTAR"_s},
                  {u"btnIRSSync"_s, u"SYNC"_s},
                  {u"btnIRsApagar"_s, u"APAGAR"_s},
                  {u"btnIRsAdicionar"_s, u"ADICIONAR"_s},
                  {u"btnIRsAdicionarVarios"_s, u"ADICIONAR VÁRIOS"_s},
                  {u"btnIRsAvancar"_s, u"AVANÇAR"_s}});
}

// The desktop's bell: it has no pitch or length of its own.
class BellSound final : public IrSignalSound
{
public:
    void beep(int, int) override { QApplication::beep(); }
};

} // namespace

IrsPage::IrsPage(TMainEstrutura &window, PageServices services, IrCatalogueSource catalogue)
    : QObject(&window), m_window(window), m_services(services), m_catalogue(catalogue),
      m_workflow(services, *this), m_bell(std::make_unique<BellSound>())
{
    m_exchange = std::make_unique<IrCodeExchange>(m_services);
    m_sound = m_bell.get();
    buildIrsSheet(window.pgcBody->widget(MainPages::TabSheetIR));
    PanelCarrosselIRs = window.findChild<TPanelCarrossel *>(u"PanelCarrosselIRs"_s);
    m_search = window.findChild<QLineEdit *>(u"edtPesquisarBotoesControles"_s);

    const auto onClick = [this](const QString &name, auto action) {
        connect(m_window.findChild<QPushButton *>(name), &QPushButton::clicked, this, action);
    };
    onClick(u"btnIRsAdicionar"_s, [this] { AdicionarIRClick(); });
    onClick(u"btnIRsAdicionarVarios"_s, [this] { btnIRsAdicionarVariosClick(); });
    onClick(u"btnIRsApagar"_s, [this] { RemoveSelectedIRClick(); });
    onClick(u"btnPesquisarBotoesControles"_s, [this] { btnPesquisarBotoesControlesClick(); });
    onClick(u"btnLimparBotoesControles"_s, [this] {
        m_search->clear();
        btnPesquisarBotoesControlesClick();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &IrsPage::btnPesquisarBotoesControlesClick);
    connect(&window, &TMainEstrutura::pageShown, this, [this](int index) {
        if (index == MainPages::TabSheetIR)
            TabSheetIRShow();
    });
    connect(&window, &TMainEstrutura::keyReleased, this, [this](int key) {
        if (key == Qt::Key_Escape)
            hideSelectedIR();
    });
}

IrsPage::~IrsPage() = default;

void IrsPage::setSound(IrSignalSound *sound)
{
    m_sound = sound ? sound : m_bell.get();
}

void IrsPage::TabSheetIRShow()
{
    makeTiles(false);
    PanelCarrosselIRs->ScrollBoxCarrossel->setPosition(0);
}

void IrsPage::makeScrollBoxIAVsCanaisIRs(bool scrollToEnd)
{
    makeTiles(false);
    if (!scrollToEnd)
        return;
    auto *strip = PanelCarrosselIRs->ScrollBoxCarrossel;
    strip->setPosition(strip->tileCount() * kScrollStep);
    PanelCarrosselIRs->ImageSetaDireita->hide();
    PanelCarrosselIRs->ImageSetaEsquerda->setVisible(m_workflow.liveCodeCount() >
                                                     W::TilesWithoutArrow);
}

void IrsPage::makeTiles(bool filtered)
{
    m_services.traceLine(u"making irs"_s);
    const bool add = m_workflow.addButtonsShown();
    m_window.findChild<QPushButton *>(u"btnIRsAdicionar"_s)->setVisible(add);
    m_window.findChild<QPushButton *>(u"btnIRsAdicionarVarios"_s)->setVisible(add);
    TVexAdvScrollBox *strip = PanelCarrosselIRs->ScrollBoxCarrossel;
    destroyTiles(strip);
    PanelCarrosselIRs->ImageSetaEsquerda->hide();
    PanelCarrosselIRs->ImageSetaDireita->setVisible(m_workflow.liveCodeCount() >
                                                    W::TilesWithoutArrow);
    int sumWidth = 0;
    for (Tiavsirs *code : m_workflow.codesForTiles(filtered ? m_search->text() : QString())) {
        code->codigo = str_replace(code->codigo);
        auto *tile = new TIAVsCanaisIRsGatewayIRPanel(code, strip->contents());
        tile->setObjectName(u"ir_"_s + QString::number(code->key));
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(code->nome);
        tile->setImageListIcon(&m_window.imageList);
        const int position = m_window.imageList.getIndexById(code->icones_id);
        if (position >= 0)
            tile->setImageIndex(position);
        if (!BT_BANCO_DADOS.isEmpty())
            tile->ImageBotaoBanco->setText(BT_BANCO_DADOS);
        tile->ImageBotaoAprender->setVisible(filtered);
        tile->OnIconClick = [this, tile](QWidget *, TIdObject *) {
            TfrmSelectIcon chooser(tile->ImageListIcon(), tile, &m_window);
            chooser.exec();
        };
        tile->excluirClick = [this](QWidget *, TIdObject *data) {
            hideSelectedIR();
            m_workflow.ApagaItemIR(static_cast<Tiavsirs *>(data));
        };
        tile->OnDBButtonClick = [this](QWidget *, TIdObject *data) {
            bancodadosCodigoIr(static_cast<Tiavsirs *>(data));
        };
        tile->OnLearnButtonClick = [this](QWidget *, TIdObject *data) {
            aprenderCodigoIr(static_cast<Tiavsirs *>(data));
        };
        tile->OnSave = [tile](QWidget *, TIdObject *data) {
            if (!tile->created)
                return;
            auto *row = static_cast<Tiavsirs *>(data);
            row->nome = tile->Text();
            if (TImageListIcon *list = tile->ImageListIcon();
                list && tile->ImageIndex() >= 0 && tile->ImageIndex() < list->count())
                row->icones_id = list->item(tile->ImageIndex()).id;
            row->modificado = true;
        };
        tile->show();
        code->carousel_item = tile;
        tile->created = true;
        m_services.traceLine(u"created ir: "_s + code->nome);
    }
    TrimAppMemorySize();
}

void IrsPage::AdicionarIRClick()
{
    m_window.ActiveControlNil();
    m_workflow.AdicionarIRClick();
}

void IrsPage::btnIRsAdicionarVariosClick()
{
    m_window.ActiveControlNil();
    if (!m_workflow.bulkImportAllowed())
        return;
    Tconfirmirdbbotoes dialog(m_workflow, m_catalogue, &m_window);
    m_bulk = &dialog;
    dialog.exec();
    m_bulk = nullptr;
    makeScrollBoxIAVsCanaisIRs(true);
}

void IrsPage::RemoveSelectedIRClick()
{
    m_window.ActiveControlNil();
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
    m_window.ActiveControlNil();
    makeTiles(!DevicesWorkflow::showsAll(m_search->text()));
}

void IrsPage::bancodadosCodigoIr(Tiavsirs *code)
{
    m_services.session.current_ir = code;
    if (code->iav_canal && code->iav_canal->iav_pai)
        m_services.session.current_iav = code->iav_canal->iav_pai;
    Tconfirmirdbnew dialog(m_services, *m_exchange, *m_sound, m_catalogue, &m_window);
    m_codeDialog = &dialog;
    dialog.exec();
    m_codeDialog = nullptr;
}

void IrsPage::aprenderCodigoIr(Tiavsirs *code)
{
    m_services.session.current_ir = code;
    m_exchange->startLearning();
    auto *wait = new Twaitlearningnew(m_services.state.brandImages, &m_window);
    wait->setTimeoutMs(IrCodeDialogWorkflow::LearningTimeoutMs);
    connect(wait, &QDialog::finished, wait, &QObject::deleteLater);
    connect(m_exchange.get(), &IrCodeExchange::captureFailed, wait, &QDialog::reject);
    // A code that arrives ends the wait; only a wait that runs out says nothing came.
    connect(m_exchange.get(), &IrCodeExchange::codeLearnt, wait, &QDialog::accept);
    connect(wait, &Twaitlearningnew::timedOut, this, [this] {
        m_services.ui.showMessage(MSG_NENHUM_CODIGO_APRENDIDO, MessageIcon::Information,
                                  MessageButtons::Ok, {});
    });
    wait->open();
}
