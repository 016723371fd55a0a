/*
 * Builds the centrals sheet and runs its carousel of central tiles, search box, buttons and
 * right-click menu, leaving the logic to m_workflow, which gets *this as its view. The tiles are
 * rebuilt from centralsForTiles, filtered by the search text, on session changes, on search edits
 * and after searches; scheduleTilesRebuild folds a burst of requests into one queued rebuild.
 * Discovery runs at once with a wait message, or without waiting through single-shot one-second
 * timers after a login or a delayed request, with the tiles redrawn three seconds later. A right
 * or middle press on a tile sets central_update, the central the menu actions work on.
 */
#include "ui/pages/CentraisPage.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/centrals/CentralsCloud.h"
#include "pages/frame/MainPages.h"
#include "pages/frame/SetParametros.h"
#include "pages/import/ImportWorkflow.h"
#include "ui/BrandLook.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/PageHost.h"
#include "ui/pages/GatewayIconPanels.h"
#include "ui/pages/PageBuilder.h"
#include "ui/pages/TfrmAlterarIDCentral.h"
#include "ui/pages/TfrmEscolherCentralASubstituir.h"
#include "ui/pages/TfrmImportarConfiguracaoUsuario.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// The controls the page uses itself.
struct CentraisSheet
{
    TPanelCarrossel *carousel;
    SearchBox search;
    QPushButton *apagar;
    QPushButton *reconhecer;
    QPushButton *importar;
    std::vector<NavigationButton> navigation;
};

CentraisSheet buildCentraisSheet(QWidget *p, const BrandLook &look)
{
    background(p, u"imgFundoCentrais"_s);
    title(p, u"LabelTituloCentrais"_s, LB_CENTRAIS_DISPONIVEIS);
    const SearchBox search = searchBox(p, u"Centrais"_s);
    auto *strip = carousel(p, u"PanelCarrosselCentrais"_s, u"ImageCarrosselCentrais"_s, 90, 300);
    look.dressCarousel(strip, BrandLook::Strip::Small);
    const auto buttons =
        buttonRow(p, {{u"btnCentraisVoltar"_s, BT_VOLTAR},
                      {u"btnCentraisApagar"_s, BT_APAGAR},
                      {u"btnCentraisReconhecer"_s, BT_RECONHECER},
                      {u"btnCentraisImportarConfiguracoesUsuario"_s, BT_IMPORTAR_CONFIGURACOES}});
    // Entry 0 is VOLTAR, 1 APAGAR, 2 RECONHECER and 3 the import; only VOLTAR becomes a navigation
    // button, to the previous page.
    return {strip,      search,
            buttons[1], buttons[2],
            buttons[3], navigationButtons(buttons, {{0, NavigationAction::PreviousPage}})};
}

constexpr int kTileTop = 57;
// The right arrow appears only when more than this many tiles can be shown.
constexpr int kTilesWithoutArrow = 4;

} // namespace

CentraisPage::CentraisPage(QWidget &sheet, PageHost &host, PageServices services,
                           CentralsCloud &cloud, SoapClient &HTTPRIO1, const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_services(services),
      m_workflow(services, *this, cloud), m_HTTPRIO1(HTTPRIO1)
{
    const CentraisSheet built = buildCentraisSheet(&sheet, look);
    PanelCarrosselCentrais = built.carousel;
    m_navigation = built.navigation;
    m_apagar = built.apagar;
    m_reconhecer = built.reconhecer;
    m_importar = built.importar;
    m_search = built.search.edit;

    // Parented to the host's widget, so the menu lives as long as the window.
    pmCentral = new QMenu(&host.widget());
    pmCentral->setObjectName(u"pmCentral"_s);
    pmiAlterarIDCentral = pmCentral->addAction(MSG_ALTERAR_ORDEM);
    pmiAlterarIDCentral->setObjectName(u"pmiAlterarIDCentral"_s);
    pmiAtualizarFirmware = pmCentral->addAction(LB_ATUALIZAR_FIRMWARE);
    pmiAtualizarFirmware->setObjectName(u"pmiAtualizarFirmware"_s);
    // Starts disabled; OnCentralMouseDown enables it only for an active central.
    pmiAtualizarFirmware->setEnabled(false);
    pmiAtualizarFirmwareTodas = pmCentral->addAction(LB_ATUALIZAR_FIRMWARE_TODAS);
    pmiAtualizarFirmwareTodas->setObjectName(u"pmiAtualizarFirmwareTodas"_s);
    pmiSubstituircentral = pmCentral->addAction(LB_SUBSTITUIR_CENTRAL);
    pmiSubstituircentral->setObjectName(u"pmiSubstituircentral"_s);
    pmCentral->addSeparator();
    pmiRelatorioCentral = pmCentral->addAction(REL_MENU_CENTRAL);
    pmiRelatorioCentral->setObjectName(u"pmiRelatorioCentral"_s);
    pmiRelatorioConta = pmCentral->addAction(REL_MENU_CONTA);
    pmiRelatorioConta->setObjectName(u"pmiRelatorioConta"_s);
    // Runs after every item exists, since it sets their visibility.
    applySettings();
    connect(pmiAtualizarFirmware, &QAction::triggered, this,
            [this] { emit firmwareUpdateWanted(m_workflow.central_update); });
    connect(pmiAtualizarFirmwareTodas, &QAction::triggered, this,
            &CentraisPage::firmwareUpdateOfAllWanted);
    connect(pmiRelatorioCentral, &QAction::triggered, this,
            [this] { emit centralReportWanted(m_workflow.central_update); });
    connect(pmiRelatorioConta, &QAction::triggered, this, &CentraisPage::accountReportWanted);
    connect(pmiSubstituircentral, &QAction::triggered, this,
            &CentraisPage::pmiSubstituircentralClick);
    connect(pmiAlterarIDCentral, &QAction::triggered, this,
            &CentraisPage::pmiAlterarIDCentralClick);

    connect(m_reconhecer, &QPushButton::clicked, this, &CentraisPage::ReconhecerCentrais);
    connect(m_apagar, &QPushButton::clicked, this, &CentraisPage::removeSelectedCentral);
    connect(m_importar, &QPushButton::clicked, this,
            &CentraisPage::btnCentraisImportarConfiguracoesUsuarioClick);
    // The search keeps applying while discovery answers rebuild the tiles.
    connectSearch(built.search, this, [this] { makeScrollBoxCentrais(); });
    // The search after a login runs behind the page, which stays usable: the tiles take
    // their marks as the answers come, as on a return to the page.
    auto *afterLogin = searchTimer(u"TimerReconhecerCentrais"_s);
    // bExisteFirmwareNovo is reset before the search that follows a login.
    connect(afterLogin, &QTimer::timeout, this, [this] {
        m_workflow.bExisteFirmwareNovo = false;
        reconhecerSemEspera();
    });
    // Each loginFinished starts the timer again, so the search begins one second after the latest
    // login.
    connect(&services.session.changes, &SessionChanges::loginFinished, afterLogin,
            qOverload<>(&QTimer::start));
    m_searchTimer = searchTimer(u"tmrReconhecerCentrais"_s);
    connect(m_searchTimer, &QTimer::timeout, this, &CentraisPage::reconhecerSemEspera);
    connect(&services.session.changes, &SessionChanges::centralsChanged, this,
            &CentraisPage::makeScrollBoxCentrais);
    connect(&services.session.changes, &SessionChanges::centralsSearchWanted, this,
            [this](bool later) {
                // later = true searches without waiting after one second; false searches at once
                // with the wait message.
                if (later)
                    m_searchTimer->start();
                else
                    ReconhecerCentrais();
            });
    connect(&services.session.changes, &SessionChanges::parametersChanged, this,
            &CentraisPage::applySettings);
    // Each discovery answer goes to the workflow whichever page is shown.
    connect(&services.link, &CentralLink::centralAnswered, this,
            [this](const QString &mac, const QString &ip, const QString &versao,
                   const QString &nome) { m_workflow.add_New_Central(mac, ip, versao, nome); });
}

QTimer *CentraisPage::searchTimer(const QString &name)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    // One second between start and the search.
    timer->setInterval(1000);
    // Firing disables the timer before the handler runs.
    timer->setSingleShot(true);
    return timer;
}

void CentraisPage::applySettings()
{
    pmiAlterarIDCentral->setVisible(
        m_services.session.current_parametros.alfa_atualiza_ordem_central);
    // Only the pmiAtualizarFirmware flag of SetParametros is used, and it governs both firmware
    // items.
    const bool firmware =
        SetParametros(m_services.session.current_parametros, m_services.state.VersaoFull)
            .pmiAtualizarFirmware;
    pmiAtualizarFirmware->setVisible(firmware);
    pmiAtualizarFirmwareTodas->setVisible(firmware);
    // Replacing a central is offered only when VersaoFull is set.
    pmiSubstituircentral->setVisible(m_services.state.VersaoFull);
}

void CentraisPage::TabSheetCentraisShow()
{
    PanelCarrosselCentrais->ScrollBoxCarrossel->setPosition(0);
    // Without VersaoFull the three action buttons are hidden.
    for (QPushButton *button : {m_apagar, m_reconhecer, m_importar})
        button->setVisible(m_services.state.VersaoFull);
    if (!m_workflow.appTitle.isEmpty())
        m_host.setCaption(m_workflow.appTitle);
}

void CentraisPage::btnCentraisImportarConfiguracoesUsuarioClick()
{
    TfrmImportarConfiguracaoUsuario dialog(m_HTTPRIO1, m_services.session.login,
                                           m_services.session.journal, m_services.ui,
                                           m_services.trace, &m_host.widget());
    dialog.exec();
    // The account's centrals are added only when the import reports that it added some.
    if (dialog.workflow().centralsAdded())
        m_workflow.addNewAccountCentrals();
}

void CentraisPage::destroyTiles()
{
    ::destroyTiles(PanelCarrosselCentrais->ScrollBoxCarrossel);
}

void CentraisPage::openDevicesPage()
{
    // devicesChanged is emitted before the switch, so its listeners run before the devices page is
    // shown.
    emit m_services.session.changes.devicesChanged();
    m_host.showPage(MainPages::TabSheetDispositivos);
}

void CentraisPage::openConfigurationPage()
{
    m_host.showPage(MainPages::TabSheetConfiguracoes);
}

QString CentraisPage::caption() const
{
    return m_host.caption();
}

void CentraisPage::setCaption(const QString &text)
{
    m_host.setCaption(text);
}

void CentraisPage::scheduleTilesRebuild()
{
    // A burst of answers rebuilds the tiles once, after the batch that asked, and the
    // replaced tiles are freed before the next rebuild.
    if (m_rebuildPending)
        return;
    // The flag is cleared at the start of makeScrollBoxCentrais, so every call made before then is
    // dropped.
    m_rebuildPending = true;
    // Queued, so the rebuild runs once control returns to the event loop rather than inside the
    // current handler.
    QMetaObject::invokeMethod(this, &CentraisPage::makeScrollBoxCentrais, Qt::QueuedConnection);
}

void CentraisPage::makeScrollBoxCentrais()
{
    // Cleared first, so a request made during this rebuild schedules another one.
    m_rebuildPending = false;
    TVexAdvScrollBox *strip = PanelCarrosselCentrais->ScrollBoxCarrossel;
    ::destroyTiles(strip);
    PanelCarrosselCentrais->ImageSetaEsquerda->hide();
    const QList<TCentral *> shown = m_workflow.centralsForTiles(m_search->text());
    // The arrow uses the smaller of the live count and the shown tiles: with 10 live centrals and
    // a search that leaves 3, there is no arrow; with 6 live and 8 shown, 6 is more than 4 and the
    // arrow shows.
    PanelCarrosselCentrais->ImageSetaDireita->setVisible(
        std::min<qsizetype>(m_workflow.liveCentralCount(), shown.size()) > kTilesWithoutArrow);

    int sumWidth = 0;
    for (TCentral *central : shown) {
        auto *tile = new TCentralGatewayIconPanel(central, strip->contents());
        tile->setObjectName(u"central_"_s + central->mac);
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(central->nome);
        tile->SetColor(m_services.state.settings.sistema);
        tile->setImageName(u"central.png"_s);
        QObject::connect(tile, &TPanelIcon::OnDblClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxCentraisItensOnClick(static_cast<TCentral *>(data));
        });
        QObject::connect(tile, &TPanelIcon::excluirClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ApagaItemCentral(static_cast<TCentral *>(data));
        });
        QObject::connect(tile, &TPanelIcon::OnSave, [this, tile](QWidget *, TIdObject *data) {
            if (tile->created)
                m_workflow.renameCentral(static_cast<TCentral *>(data), tile->Text());
        });
        // The tile's background and its icon both take presses and open the menu.
        for (PictureBox *part : {tile->ImageFundo, tile->ImageIcone}) {
            connect(part, &PictureBox::pressed, this,
                    [this, central](Qt::MouseButton b) { OnCentralMouseDown(central, b); });
            part->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(part, &QWidget::customContextMenuRequested, this,
                    [this, part](const QPoint &at) {
                        // A menu whose every item is hidden is not opened.
                        const QList<QAction *> items = pmCentral->actions();
                        if (std::any_of(items.begin(), items.end(),
                                        [](QAction *a) { return a->isVisible(); }))
                            pmCentral->popup(part->mapToGlobal(at));
                    });
        }
        tile->LabelOrdem->setText(QString::number(central->ordem));
        tile->LabelOrdem->adjustSize();
        // The order label shows under the same parameter that shows the menu item for changing the
        // order.
        tile->LabelOrdem->setVisible(
            m_services.session.current_parametros.alfa_atualiza_ordem_central);
        if (central->ativo)
            tile->ShowVerify();
        tile->show();
        central->carousel_item = tile;
        tile->created = true;
    }
    TrimAppMemorySize();
}

void CentraisPage::ReconhecerCentrais()
{
    m_host.clearFocus();
    m_workflow.reconhecer_central();
    // The tiles are built at once from what is already known, while the wait message shows for
    // 3000 ms.
    m_services.ui.showWaitTimed(MSG_PROCURANDO_CENTRAIS, 3000);
    makeScrollBoxCentrais();
}

void CentraisPage::reconhecerSemEspera()
{
    m_workflow.reconhecer_central();
    // With no wait message, the pacer redraws the tiles 3000 ms later.
    m_services.pacer.later(3000, [this] { makeScrollBoxCentrais(); });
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
    // Each press resets the pick and disables the firmware item, so after a left press no central
    // is picked and the menu actions return early.
    m_workflow.central_update = nullptr;
    pmiAtualizarFirmware->setEnabled(false);
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
        m_workflow.central_update = central;
        // Only a central found on the LAN in this run can be updated.
        pmiAtualizarFirmware->setEnabled(central->ativo);
    }
}

void CentraisPage::pmiSubstituircentralClick()
{
    TCentral *central = m_workflow.central_update;
    if (!central)
        return;
    // The replacement can start a search without waiting; fechar runs after the dialog closes,
    // whatever its result.
    CentralReplacement replacement(m_services, central, [this] { reconhecerSemEspera(); });
    TfrmEscolherCentralASubstituir dialog(replacement, &m_host.widget());
    dialog.exec();
    replacement.fechar();
}

void CentraisPage::pmiAlterarIDCentralClick()
{
    TCentral *central = m_workflow.central_update;
    if (!central)
        return;
    TfrmAlterarIDCentral dialog(central->ordem, &m_host.widget());
    // The order changes only on Accepted, but the tiles are rebuilt either way.
    if (dialog.exec() == QDialog::Accepted)
        m_workflow.setOrdem(central, dialog.ordem());
    makeScrollBoxCentrais();
}

void CentraisPage::entered()
{
    // Back on the centrals the window shows the program's own caption again, unless the
    // page keeps one of its own.
    if (!m_host.programCaption().isEmpty())
        m_host.setCaption(m_host.programCaption());
    // TabSheetCentraisShow runs afterwards and sets the workflow's appTitle over this when there
    // is one.
    TabSheetCentraisShow();
}
