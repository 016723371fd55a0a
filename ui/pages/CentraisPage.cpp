#include "ui/pages/CentraisPage.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "model/EstruturaDeDados.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/TfrmAlterarIDCentral.h"
#include "ui/shell/MainPages.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTileTop = 57;
constexpr int kTilesWithoutArrow = 4;

} // namespace

CentraisPage::CentraisPage(QWidget *window, PageContext context, CentralsWorkflow::Hooks hooks,
                           QObject *parent)
    : QObject(parent), m_window(window), m_workflow(context, [&] {
          hooks.destroyTiles = [this] { destroyTiles(PanelCarrosselCentrais->ScrollBoxCarrossel); };
          hooks.makeScrollBoxCentrais = [this] { makeScrollBoxCentrais(); };
          hooks.openDevicesPage = [this] {
              if (openDevicesPage)
                  openDevicesPage();
          };
          hooks.openConfigurationPage = [this] {
              m_workflow.context().ui.goToPage(MainPages::TabSheetConfiguracoes);
          };
          hooks.caption = [this] { return m_window->windowTitle(); };
          hooks.setCaption = [this](const QString &text) { m_window->setWindowTitle(text); };
          return hooks;
      }())
{
    PanelCarrosselCentrais = window->findChild<TPanelCarrossel *>(u"PanelCarrosselCentrais"_s);
    m_apagar = window->findChild<QPushButton *>(u"btnCentraisApagar"_s);
    m_reconhecer = window->findChild<QPushButton *>(u"btnCentraisReconhecer"_s);
    m_importar = window->findChild<QPushButton *>(u"btnCentraisImportarConfiguracoesUsuario"_s);
    QWidget *sheet = window->findChild<QWidget *>(u"TabSheetCentrais"_s);

    pmCentral = new QMenu(window);
    pmCentral->setObjectName(u"pmCentral"_s);
    pmiAlterarIDCentral = pmCentral->addAction(u"Alterar ID da central"_s);
    pmiAlterarIDCentral->setObjectName(u"pmiAlterarIDCentral"_s);
    pmiAtualizarFirmware = pmCentral->addAction(u"Atualizar Firmware/RF"_s);
    pmiAtualizarFirmware->setObjectName(u"pmiAtualizarFirmware"_s);
    pmiSubstituircentral = pmCentral->addAction(u"Substituir central"_s);
    pmiSubstituircentral->setObjectName(u"pmiSubstituircentral"_s);
    applySettings();
    connect(pmiAlterarIDCentral, &QAction::triggered, this,
            &CentraisPage::pmiAlterarIDCentralClick);

    if (m_reconhecer)
        connect(m_reconhecer, &QPushButton::clicked, this, &CentraisPage::ReconhecerCentrais);
    if (m_apagar)
        connect(m_apagar, &QPushButton::clicked, this, &CentraisPage::removeSelectedCentral);
    // The import dialog arrives with the import of another user's configuration.
    if (m_importar)
        m_importar->setEnabled(false);
    if (sheet) {
        auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), sheet);
        f5->setContext(Qt::WidgetWithChildrenShortcut);
        connect(f5, &QShortcut::activated, this, &CentraisPage::ReconhecerCentrais);
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), sheet);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &CentraisPage::hideSelectedCentral);
    }
}

void CentraisPage::applySettings()
{
    pmiAlterarIDCentral->setVisible(m_workflow.context().alfa_atualiza_ordem_central);
    pmiSubstituircentral->setVisible(m_workflow.context().VersaoFull);
}

void CentraisPage::TabSheetCentraisShow()
{
    PanelCarrosselCentrais->ScrollBoxCarrossel->setPosition(0);
    for (QPushButton *button : {m_apagar, m_reconhecer, m_importar}) {
        if (button)
            button->setVisible(m_workflow.context().VersaoFull);
    }
    if (!m_workflow.appTitle.isEmpty())
        m_window->setWindowTitle(m_workflow.appTitle);
}

void CentraisPage::makeScrollBoxCentrais()
{
    TVexAdvScrollBox *strip = PanelCarrosselCentrais->ScrollBoxCarrossel;
    destroyTiles(strip);
    PanelCarrosselCentrais->ImageSetaEsquerda->hide();
    PanelCarrosselCentrais->ImageSetaDireita->setVisible(m_workflow.liveCentralCount() >
                                                         kTilesWithoutArrow);

    int sumWidth = 0;
    for (TCentral *central : m_workflow.centralsForTiles()) {
        auto *tile = new TCentralGatewayIconPanel(central, strip->contents());
        tile->setObjectName(u"central_"_s + central->mac);
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(central->nome);
        tile->SetColor(m_workflow.context().software_type);
        tile->setImageName(u"central.png"_s);
        tile->OnDblClick = [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxCentraisItensOnClick(static_cast<TCentral *>(data));
        };
        tile->excluirClick = [this](QWidget *, TIdObject *data) {
            m_workflow.ApagaItemCentral(static_cast<TCentral *>(data));
        };
        tile->OnSave = [this, tile](QWidget *, TIdObject *data) {
            if (tile->created)
                m_workflow.renameCentral(static_cast<TCentral *>(data), tile->Text());
        };
        for (PictureBox *part : {tile->ImageFundo, tile->ImageIcone}) {
            connect(part, &PictureBox::pressed, this,
                    [this, central](Qt::MouseButton b) { OnCentralMouseDown(central, b); });
            part->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(part, &QWidget::customContextMenuRequested, this,
                    [this, part](const QPoint &at) { pmCentral->popup(part->mapToGlobal(at)); });
        }
        tile->LabelOrdem->setText(QString::number(central->ordem));
        tile->LabelOrdem->adjustSize();
        tile->LabelOrdem->setVisible(m_workflow.context().alfa_atualiza_ordem_central);
        if (central->ativo)
            tile->ShowVerify();
        tile->show();
        central->carousel_item = tile;
        tile->created = true;
        m_workflow.context().traceLine(u"created box: "_s + central->nome);
    }
    TrimAppMemorySize();
}

void CentraisPage::ReconhecerCentrais()
{
    m_window->setFocus();
    m_workflow.reconhecer_central();
    m_workflow.context().ui.showWaitTimed(MSG_PROCURANDO_CENTRAIS, 3000);
    makeScrollBoxCentrais();
}

void CentraisPage::reconhecerSemEspera()
{
    m_workflow.reconhecer_central();
}

void CentraisPage::removeSelectedCentral()
{
    for (QWidget *tile : PanelCarrosselCentrais->ScrollBoxCarrossel->tiles()) {
        if (auto *icon = qobject_cast<TPanelIcon *>(tile))
            icon->ShowExclude();
    }
}

void CentraisPage::hideSelectedCentral()
{
    for (QWidget *tile : PanelCarrosselCentrais->ScrollBoxCarrossel->tiles()) {
        if (auto *icon = qobject_cast<TPanelIcon *>(tile))
            icon->HideExclude();
    }
}

void CentraisPage::OnCentralMouseDown(TCentral *central, Qt::MouseButton button)
{
    m_workflow.central_update = nullptr;
    pmiAtualizarFirmware->setEnabled(false);
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        m_workflow.central_update = central;
        pmiAtualizarFirmware->setEnabled(central->ativo);
    }
}

void CentraisPage::pmiAlterarIDCentralClick()
{
    TCentral *central = m_workflow.central_update;
    if (!central)
        return;
    TfrmAlterarIDCentral dialog(central->ordem, m_window);
    if (dialog.exec() == QDialog::Accepted)
        m_workflow.setOrdem(central, dialog.ordem());
    makeScrollBoxCentrais();
}
