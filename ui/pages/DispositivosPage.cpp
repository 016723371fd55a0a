#include "ui/pages/DispositivosPage.h"

#include "app/FuncoesKivo.h"
#include "model/EstruturaDeDados.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/Twaitdevices.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTileTop = 57;
constexpr int kTilesWithoutArrow = 4;
constexpr int kTileStep = 200;

} // namespace

DispositivosPage::DispositivosPage(QWidget *window, PageContext context,
                                   DevicesWorkflow::Hooks hooks, QObject *parent)
    : QObject(parent), m_window(window), m_workflow(context, [&] {
          hooks.showDeviceWaitDialog = [this] { return showWaitDialog(); };
          hooks.closeDeviceWaitDialog = [this] {
              if (m_dialog)
                  m_dialog->accept();
          };
          hooks.makeScrollBoxDispositivos = [this](bool toEnd) {
              makeScrollBoxDispositivos();
              if (!toEnd)
                  return;
              auto *strip = PanelCarrosselDispositivos->ScrollBoxCarrossel;
              strip->setPosition(strip->tileCount() * kTileStep);
              const bool many =
                  m_workflow.current_central &&
                  m_workflow.current_central->ldispositivos.Count() > kTilesWithoutArrow;
              PanelCarrosselDispositivos->ImageSetaDireita->hide();
              PanelCarrosselDispositivos->ImageSetaEsquerda->setVisible(many);
          };
          return hooks;
      }())
{
    PanelCarrosselDispositivos =
        window->findChild<TPanelCarrossel *>(u"PanelCarrosselDispositivos"_s);
    m_search = window->findChild<QLineEdit *>(u"edtPesquisarDispositivos"_s);
    m_registrar = window->findChild<QPushButton *>(u"btnDispositivosRegistrarCentral"_s);
    pmDispositivos = new QMenu(window);
    pmDispositivos->setObjectName(u"pmDispositivos"_s);
    pmDispositivos->addAction(u"&Substituir dispositivo"_s)
        ->setVisible(m_workflow.context().VersaoFull);

    const auto onClick = [window, this](const QString &name, void (DispositivosPage::*slot)()) {
        if (auto *button = window->findChild<QPushButton *>(name))
            connect(button, &QPushButton::clicked, this, slot);
    };
    if (auto *add = window->findChild<QPushButton *>(u"btnDispositivosAdicionar"_s))
        connect(add, &QPushButton::clicked, this,
                [this] { m_workflow.AdicionarDispositivosClick(); });
    if (m_registrar)
        connect(m_registrar, &QPushButton::clicked, this,
                [this] { m_workflow.SalvarDispositivosClick(); });
    onClick(u"btnDispositivosApagar"_s, &DispositivosPage::removeSelectedDispositivo);
    onClick(u"btnPesquisarDispositivos"_s, &DispositivosPage::btnPesquisarDispositivosClick);
    if (auto *clear = window->findChild<QPushButton *>(u"btnLimparDispositivos"_s)) {
        connect(clear, &QPushButton::clicked, this, [this] {
            if (m_search)
                m_search->clear();
            btnPesquisarDispositivosClick();
        });
    }
    if (m_search)
        connect(m_search, &QLineEdit::returnPressed, this,
                &DispositivosPage::btnPesquisarDispositivosClick);
    if (QWidget *sheet = window->findChild<QWidget *>(u"TabSheetDispositivos"_s)) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), sheet);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &DispositivosPage::hideSelectedDispositivo);
    }
}

void DispositivosPage::showCentral(TBancoDados *database, TCentral *central)
{
    m_workflow.current_bancodados = database;
    m_workflow.current_central = central;
    makeScrollBoxDispositivos();
}

void DispositivosPage::TabSheetDispositivosShow()
{
    PanelCarrosselDispositivos->ScrollBoxCarrossel->setPosition(0);
    PanelCarrosselDispositivos->ImageSetaEsquerda->hide();
    PanelCarrosselDispositivos->ImageSetaDireita->setVisible(m_workflow.liveDeviceCount() >
                                                             kTilesWithoutArrow);
    if (m_registrar)
        m_registrar->setVisible(m_workflow.current_central && m_workflow.current_central->ativo);
}

void DispositivosPage::makeScrollBoxDispositivos()
{
    m_workflow.context().traceLine(u"making devices"_s);
    buildTiles(m_workflow.devicesForTiles(), false);
    PanelCarrosselDispositivos->ImageSetaDireita->setVisible(m_workflow.liveDeviceCount() >
                                                             kTilesWithoutArrow);
    TrimAppMemorySize();
}

void DispositivosPage::btnPesquisarDispositivosClick()
{
    const QString text = m_search ? m_search->text() : QString();
    if (DevicesWorkflow::showsAll(text)) {
        makeScrollBoxDispositivos();
        return;
    }
    const QList<TDispositivos *> found = m_workflow.devicesForTiles(text);
    buildTiles(found, true);
    PanelCarrosselDispositivos->ImageSetaDireita->setVisible(found.size() > kTilesWithoutArrow);
}

void DispositivosPage::buildTiles(const QList<TDispositivos *> &devices, bool filtered)
{
    TVexAdvScrollBox *strip = PanelCarrosselDispositivos->ScrollBoxCarrossel;
    destroyTiles(strip);
    PanelCarrosselDispositivos->ImageSetaEsquerda->hide();
    const TBancoDados *db = m_workflow.current_bancodados;
    int sumWidth = 0;
    for (TDispositivos *device : devices) {
        auto *tile = new TDispositivoGatewayIconPanel(device, strip->contents());
        tile->setObjectName(u"dispositivo_"_s + QString::number(device->mac));
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(device->nome);
        tile->SetColor(m_workflow.context().software_type);
        if (db) {
            const int icon = db->licones.getIndexById(device->icones_id);
            if (icon >= 0)
                tile->setImageName(db->licones.Items(icon)->arquivo);
        }
        tile->OnDblClick = [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxDispositivosItensOnClick(static_cast<TDispositivos *>(data));
        };
        tile->excluirClick = [this](QWidget *, TIdObject *data) {
            m_workflow.ApagaItemDispositivo(static_cast<TDispositivos *>(data));
        };
        tile->OnSave = [this, tile](QWidget *, TIdObject *data) {
            if (tile->created)
                m_workflow.renameDevice(static_cast<TDispositivos *>(data), tile->Text());
        };
        if (!filtered) {
            for (PictureBox *part : {tile->ImageFundo, tile->ImageIcone}) {
                connect(part, &PictureBox::pressed, this, [this, device](Qt::MouseButton b) {
                    m_workflow.objDispositivoSubstituicao = nullptr;
                    if (m_workflow.context().VersaoFull &&
                        (b == Qt::RightButton || b == Qt::MiddleButton))
                        m_workflow.objDispositivoSubstituicao = device;
                });
                if (device->mac == 1)
                    continue;
                part->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(part, &QWidget::customContextMenuRequested, this,
                        [this, part](const QPoint &at) {
                            pmDispositivos->popup(part->mapToGlobal(at));
                        });
            }
        }
        tile->show();
        device->carousel_item = tile;
        tile->created = true;
        m_workflow.context().traceLine(u"created device: "_s + device->nome);
    }
}

void DispositivosPage::removeSelectedDispositivo()
{
    m_workflow.context().traceLine(u"deleting device"_s);
    for (QWidget *tile : PanelCarrosselDispositivos->ScrollBoxCarrossel->tiles()) {
        auto *icon = qobject_cast<TDispositivoGatewayIconPanel *>(tile);
        if (icon && DevicesWorkflow::isDeletable(icon->device()))
            icon->ShowExclude();
    }
}

void DispositivosPage::hideSelectedDispositivo()
{
    for (QWidget *tile : PanelCarrosselDispositivos->ScrollBoxCarrossel->tiles()) {
        if (auto *icon = qobject_cast<TPanelIcon *>(tile))
            icon->HideExclude();
    }
}

Twaitdevices *DispositivosPage::waitDialog() const
{
    return m_dialog;
}

bool DispositivosPage::deviceWaitDialogOpen() const
{
    return m_workflow.reconheceuDispositivo;
}

void DispositivosPage::addNewDispositivo(int ID, const QString &V, int MAC)
{
    m_workflow.registrationReceived(ID, V, MAC);
}

bool DispositivosPage::showWaitDialog()
{
    Twaitdevices dialog(m_workflow.context().software_type, m_window);
    m_dialog = &dialog;
    const bool registered = dialog.exec() == QDialog::Accepted;
    m_dialog = nullptr;
    return registered;
}
