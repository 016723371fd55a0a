/*
 * Builds the devices sheet and fills its carousel with one tile for each device DevicesWorkflow
 * returns, either all of them or the ones matching the search text. Tiles forward double clicks,
 * deletes and renames to the workflow. In the unfiltered view, presses and clicks on a tile also
 * pick the replacement target, and a context menu offers replacement or the IR blaster page. The
 * page also runs the wait for a new device: a dialog run in a local event loop while the window's
 * pages are disabled. The wait ends with the dialog's result or with a close request on the
 * window, which the page's event filter watches. Session device changes rebuild the tiles.
 */
#include "ui/pages/DispositivosPage.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"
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
#include "ui/pages/PageBuilder.h"
#include "ui/pages/Tconfirmboxkeypadfrm.h"
#include "ui/pages/Twaitdevices.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// The controls the page uses itself.
struct DispositivosSheet
{
    TPanelCarrossel *carousel;
    SearchBox search;
    QPushButton *apagar;
    QPushButton *registrar;
    QPushButton *adicionar;
    QLabel *offline;
    std::vector<NavigationButton> navigation;
};

// Indexes 1, 2 and 3 of the row are APAGAR, REGISTRAR NA CENTRAL and ADICIONAR; 0, 4 and 5 become
// navigation to the centrals page, a sync and the cameras page.
DispositivosSheet buildDispositivosSheet(QWidget *p, const BrandLook &look)
{
    background(p, u"imgFundoDispositivos"_s);
    title(p, u"LabelTituloDispositivos"_s, LB_DISPOSITIVOS_DISPONIVEIS);
    const SearchBox search = searchBox(p, u"Dispositivos"_s);
    auto *strip =
        carousel(p, u"PanelCarrosselDispositivos"_s, u"ImageCarrosselDispositivos"_s, 90, 300);
    look.dressCarousel(strip, BrandLook::Strip::Small);
    look.dressSearchButtons(search.search, search.clear);
    const auto buttons =
        buttonRow(p, {{u"btnDispositivosVoltar"_s, BT_VOLTAR},
                      {u"btnDispositivosApagar"_s, BT_APAGAR},
                      {u"btnDispositivosRegistrarCentral"_s, BT_REGISTRAR_NA_CENTRAL},
                      {u"btnDispositivosAdicionar"_s, BT_ADICIONAR},
                      {u"btnDispositivosSync"_s, BT_SYNC},
                      {u"btnDispositivosAvancar"_s, BT_AVANCAR}});
    // Shown instead of ADICIONAR and REGISTRAR NA CENTRAL when the central is not on the LAN.
    QLabel *offline = label(p, u"lblDispositivosForaDaRede"_s, {}, 60, 400, kWidth - 120, 80);
    offline->setAlignment(Qt::AlignCenter);
    offline->setWordWrap(true);
    offline->setStyleSheet(
        u"QLabel { background: #fff4d6; color: #7a4b00; border: 1px solid #e0b54a; padding: 6px; }"_s);
    // The note starts hidden; TabSheetDispositivosShow shows it when the current central is not
    // active.
    offline->hide();
    return {strip,
            search,
            buttons[1],
            buttons[2],
            buttons[3],
            offline,
            navigationButtons(buttons, {{0, NavigationAction::GoCentrais},
                                        {4, NavigationAction::Sync},
                                        {5, NavigationAction::GoCameras}})};
}

// Vertical offset of every tile inside the strip.
constexpr int kTileTop = 57;
// The right arrow appears only when there are more than four tiles.
constexpr int kTilesWithoutArrow = 4;
// Scroll amount per tile when jumping to the end: five tiles give position 1000.
constexpr int kTileStep = 200;

} // namespace

DispositivosPage::DispositivosPage(QWidget &sheet, PageHost &host, PageServices services,
                                   const std::vector<DimmerCatalogueRow> &dimmers,
                                   const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_services(services), m_dimmers(dimmers),
      m_workflow(services, *this)
{
    const DispositivosSheet built = buildDispositivosSheet(&sheet, look);
    PanelCarrosselDispositivos = built.carousel;
    m_navigation = built.navigation;
    m_search = built.search.edit;
    m_registrar = built.registrar;
    m_adicionar = built.adicionar;
    m_foraDaRede = built.offline;
    pmDispositivos = new QMenu(&host.widget());
    pmDispositivos->setObjectName(u"pmDispositivos"_s);
    pmiSubstituirdispositivo = pmDispositivos->addAction(LB_SUBSTITUIR_DISPOSITIVO);
    pmiSubstituirdispositivo->setObjectName(u"pmiSubstituirdispositivo"_s);
    pmiSubstituirdispositivo->setVisible(false);
    connect(pmiSubstituirdispositivo, &QAction::triggered, this, [this] {
        // The action emits only when a tile press or click has picked a target.
        if (TDispositivos *target = m_workflow.objDispositivoSubstituicao)
            emit replacementWanted(target);
    });
    pmiIAVs = pmDispositivos->addAction(LB_IR_BLASTERS_DISPONIVEIS);
    pmiIAVs->setObjectName(u"pmiIAVs"_s);
    pmiIAVs->setVisible(false);
    // The IR blaster tiles' menu leads to the page of the central's IR blasters.
    connect(pmiIAVs, &QAction::triggered, this, [this] {
        m_host.clearFocus();
        m_host.showPage(MainPages::TabSheetIAV);
    });

    const auto onClick = [this](QPushButton *button, auto slot) {
        connect(button, &QPushButton::clicked, this, slot);
    };
    onClick(m_adicionar, [this] {
        m_host.clearFocus();
        m_workflow.AdicionarDispositivosClick();
    });
    onClick(m_registrar, [this] { m_workflow.SalvarDispositivosClick(); });
    onClick(built.apagar, [this] { removeSelectedDispositivo(); });
    connectSearch(built.search, this, [this] { btnPesquisarDispositivosClick(); });
    // qOverload<> selects the rebuild that takes no arguments.
    connect(&services.session.changes, &SessionChanges::devicesChanged, this,
            qOverload<>(&DispositivosPage::makeScrollBoxDispositivos));
    connect(&services.link, &CentralLink::deviceRegistered, this,
            [this](int tipo, const QString &versao, int mac) {
                m_workflow.registrationReceived(tipo, versao, mac);
            });
    // The host's window is this page's parent; the filter lets eventFilter see the window's close
    // requests.
    host.widget().installEventFilter(this);
}

void DispositivosPage::TabSheetDispositivosShow()
{
    // Entering the page always shows the strip from its start, so the left arrow is hidden.
    PanelCarrosselDispositivos->ScrollBoxCarrossel->setPosition(0);
    PanelCarrosselDispositivos->ImageSetaEsquerda->hide();
    PanelCarrosselDispositivos->ImageSetaDireita->setVisible(m_workflow.liveDeviceCount() >
                                                             kTilesWithoutArrow);
    // A central that did not answer the last search cannot be reached: asking it for a
    // device or sending it the devices would only wait in vain.
    const TCentral *central = m_services.session.current_central;
    // With no central at all, both buttons and the offline note are hidden.
    const bool onLan = central && central->ativo;
    m_registrar->setVisible(onLan);
    m_adicionar->setVisible(onLan);
    m_foraDaRede->setText(MSG_CENTRAL_FORA_DA_REDE);
    m_foraDaRede->setVisible(central && !onLan);
}

void DispositivosPage::makeScrollBoxDispositivos(bool scrollToEnd)
{
    makeScrollBoxDispositivos();
    if (!scrollToEnd)
        return;
    auto *strip = PanelCarrosselDispositivos->ScrollBoxCarrossel;
    // The left arrow is judged by the central's whole device list, not by the tiles shown.
    strip->setPosition(strip->tileCount() * kTileStep);
    const TCentral *central = m_services.session.current_central;
    PanelCarrosselDispositivos->ImageSetaDireita->hide();
    PanelCarrosselDispositivos->ImageSetaEsquerda->setVisible(
        central && central->ldispositivos.Count() > kTilesWithoutArrow);
}

void DispositivosPage::openKeypadDialog(TDispositivos *device)
{
    Tconfirmboxkeypadfrm dialog(m_services, m_dimmers, device, &m_host.widget());
    dialog.exec();
}

void DispositivosPage::openRemoteControls(Tiavs *)
{
    m_host.showPage(MainPages::TabSheetControles);
}

void DispositivosPage::openRadioMotors(TDispositivos *)
{
    m_host.showPage(MainPages::TabCortinas);
}

void DispositivosPage::makeScrollBoxDispositivos()
{
    m_services.traceLine(u"making devices"_s);
    // The unfiltered build also wires target picking and the context menus.
    buildTiles(m_workflow.devicesForTiles(), false);
    PanelCarrosselDispositivos->ImageSetaDireita->setVisible(m_workflow.liveDeviceCount() >
                                                             kTilesWithoutArrow);
    TrimAppMemorySize();
}

void DispositivosPage::btnPesquisarDispositivosClick()
{
    const QString text = m_search->text();
    // Text that showsAll accepts takes the full rebuild path.
    if (DevicesWorkflow::showsAll(text)) {
        makeScrollBoxDispositivos();
        return;
    }
    const QList<TDispositivos *> found = m_workflow.devicesForTiles(text);
    // Filtered tiles get no context menu and no target picking, and the right arrow follows the
    // number of matches.
    buildTiles(found, true);
    PanelCarrosselDispositivos->ImageSetaDireita->setVisible(found.size() > kTilesWithoutArrow);
}

void DispositivosPage::buildTiles(const QList<TDispositivos *> &devices, bool filtered)
{
    TVexAdvScrollBox *strip = PanelCarrosselDispositivos->ScrollBoxCarrossel;
    destroyTiles(strip);
    PanelCarrosselDispositivos->ImageSetaEsquerda->hide();
    const TBancoDados *db = m_services.session.current_bancodados();
    int sumWidth = 0;
    for (TDispositivos *device : devices) {
        auto *tile = new TDispositivoGatewayIconPanel(device, strip->contents());
        tile->setObjectName(u"dispositivo_"_s + QString::number(device->mac));
        tile->move(sumWidth, kTileTop);
        sumWidth += tile->width();
        tile->setText(device->nome);
        tile->SetColor(m_services.state.settings.sistema);
        // Without a current database the tiles keep their default picture.
        if (db) {
            const int icon = db->licones.getIndexById(device->icones_id);
            if (icon >= 0)
                tile->setImageName(db->licones.Items(icon)->arquivo);
        }
        QObject::connect(tile, &TPanelIcon::OnDblClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ScrollBoxDispositivosItensOnClick(static_cast<TDispositivos *>(data));
        });
        QObject::connect(tile, &TPanelIcon::excluirClick, [this](QWidget *, TIdObject *data) {
            m_workflow.ApagaItemDispositivo(static_cast<TDispositivos *>(data));
        });
        QObject::connect(tile, &TPanelIcon::OnSave, [this, tile](QWidget *, TIdObject *data) {
            // A save before the tile is marked created does not rename the device.
            if (tile->created)
                m_workflow.renameDevice(static_cast<TDispositivos *>(data), tile->Text());
        });
        if (!filtered) {
            for (PictureBox *part : {tile->ImageFundo, tile->ImageIcone}) {
                // Each press clears the target; a right or middle press in the full version then
                // sets it to this device. The left click on the background below sets it in any
                // mode.
                connect(part, &PictureBox::pressed, this, [this, device](Qt::MouseButton b) {
                    m_workflow.objDispositivoSubstituicao = nullptr;
                    if (m_services.state.VersaoFull &&
                        (b == Qt::RightButton || b == Qt::MiddleButton))
                        m_workflow.objDispositivoSubstituicao = device;
                });
            }
            // The central's radio transmitter (address 1) has no menu.
            if (device->mac != 1) {
                for (PictureBox *part : {tile->ImageFundo, tile->ImageIcone}) {
                    part->setContextMenuPolicy(Qt::CustomContextMenu);
                    connect(
                        part, &QWidget::customContextMenuRequested, this,
                        [this, part, device](const QPoint &at) {
                            pmiSubstituirdispositivo->setVisible(
                                m_services.session.current_parametros.alfa_substitui_dispositivo);
                            // The IR blasters entry is offered only for devices of tipo 4.
                            pmiIAVs->setVisible(device->tipo == 4);
                            // The menu opens only when at least one entry is visible. When
                            // replacement is not allowed and the device is not of tipo 4, no menu
                            // appears.
                            if (pmiSubstituirdispositivo->isVisible() || pmiIAVs->isVisible())
                                pmDispositivos->popup(part->mapToGlobal(at));
                        });
                }
            }
            // A left click on the background picks the device a replacement would replace.
            connect(tile->ImageFundo, &PictureBox::clicked, this,
                    [this, device] { m_workflow.objDispositivoSubstituicao = device; });
        }
        tile->show();
        device->carousel_item = tile;
        tile->created = true;
        m_services.traceLine(u"created device: "_s + device->nome);
    }
}

void DispositivosPage::removeSelectedDispositivo()
{
    m_services.traceLine(u"deleting device"_s);
    for (QWidget *tile : PanelCarrosselDispositivos->ScrollBoxCarrossel->tiles()) {
        auto *icon = qobject_cast<TDispositivoGatewayIconPanel *>(tile);
        // Delete markers are shown only on devices that isDeletable accepts.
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

DeviceWaitEnd DispositivosPage::showDeviceWaitDialog()
{
    // The dialog lives on the stack, and m_dialog points at it only while the local loop runs.
    Twaitdevices dialog(m_services.state.settings.sistema, m_services.state.brandImages,
                        &m_host.widget());
    m_dialog = &dialog;
    // Not modal to the window system, which would drop a close request of the program's
    // window without a word: the window's controls are disabled instead, and a close
    // request ends the wait (eventFilter).
    QEventLoop loop;
    // finished carries the dialog's result into exit, so loop.exec returns that result code.
    connect(&dialog, &QDialog::finished, &loop, &QEventLoop::exit);
    m_host.setPagesEnabled(false);
    dialog.show();
    const int result = loop.exec();
    m_host.setPagesEnabled(true);
    m_dialog = nullptr;
    // Accepted means registered, the dialog's TimedOut code means a timeout, and any other result
    // counts as cancelled.
    if (result == QDialog::Accepted)
        return DeviceWaitEnd::Registered;
    return result == Twaitdevices::TimedOut ? DeviceWaitEnd::TimedOut : DeviceWaitEnd::Cancelled;
}

bool DispositivosPage::eventFilter(QObject *watched, QEvent *event)
{
    // A close request on the window during the wait rejects the dialog, which ends the wait as
    // cancelled. The event still goes on, so the window's close proceeds.
    if (watched == parent() && event->type() == QEvent::Close && m_dialog) {
        m_services.traceLine(u"device wait ended by closing the window"_s);
        m_dialog->reject();
    }
    return QObject::eventFilter(watched, event);
}

void DispositivosPage::closeDeviceWaitDialog()
{
    // Accepting the dialog makes the waiting loop return Registered.
    if (m_dialog)
        m_dialog->accept();
}

void DispositivosPage::entered()
{
    TabSheetDispositivosShow();
}
