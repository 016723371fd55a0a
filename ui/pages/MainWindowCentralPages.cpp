/*
 * Creates the centrals and devices pages and wires them to the main window, the UDP link, the LAN
 * link and the SOAP clients through hook lambdas. The order of steps matters: sync is made first
 * because PageContext takes it by reference, and both pages exist before the closures that capture
 * their raw pointers. The window's rebuild hooks point into the returned object, so they are valid
 * only while it is kept. A rebuild logs the centrals workflow in again when the database changed,
 * refreshes the settings and redraws; a central's answer is queued to add_New_Central; opening a
 * central copies it into the window and the LAN link before the devices page shows it.
 */
#include "ui/pages/MainWindowCentralPages.h"

#include "app/RunState.h"
#include "cloud/CentralDownload.h"
#include "cloud/SoapSyncService.h"
#include "cloud/hellowsdlPortType.h"
#include "firmware/FirmwareCelora.h"
#include "lan/MainWindowLan.h"
#include "lan/Main_Form.h"
#include "model/EstruturaDeDados.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/shell/MainPages.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Uploads with the credentials of whoever is logged in at the time of the call.
class WindowSync final : public SyncService
{
public:
    // Holds a reference to the window's login session, so each call reads the credentials current
    // at that moment and builds a new SoapSyncService for it.
    WindowSync(SoapClient &client, const LoginSession &session)
        : m_client(client), m_session(session)
    {}
    int call(const QString &operation, const QVariantList &args) override
    {
        return SoapSyncService(&m_client, m_session.Nome_Usuario, m_session.Senha_Usuario,
                               m_session.Id_Usuario)
            .call(operation, args);
    }
    QString Nome_Usuario() const override { return m_session.Nome_Usuario; }
    QString Senha_Usuario() const override { return m_session.Senha_Usuario; }
    int Id_Usuario() const override { return m_session.Id_Usuario; }

private:
    SoapClient &m_client;
    const LoginSession &m_session;
};

} // namespace

MainWindowCentralPages::MainWindowCentralPages() = default;
MainWindowCentralPages::~MainWindowCentralPages() = default;

std::unique_ptr<MainWindowCentralPages>
connectMainWindowCentralPages(TMainEstrutura &window, RunState &state, Pacer &pacer,
                              TMainKivo &kivo, MainWindowLan &lan, SoapClient &HTTPRIO1,
                              SoapClient &HTTPRIOFirmware, CentralDownload &downloads,
                              TraceFunction trace)
{
    auto pages = std::make_unique<MainWindowCentralPages>();
    pages->sync = std::make_unique<WindowSync>(HTTPRIO1, window.loginSession);
    TMainEstrutura *w = &window;

    PageContext context(window, pacer, *pages->sync);
    context.trace = trace;
    // The timer takes the window as its context, so a callback still pending when the window is
    // destroyed never runs.
    context.singleShot = [w](int ms, std::function<void()> fn) {
        QTimer::singleShot(ms, w, std::move(fn));
    };
    context.software_type = state.settings.sistema;
    context.use_pre_wizard_mvx = state.settings.use_pre_wizard_mvx;

    CentralsWorkflow::Hooks centralHooks;
    centralHooks.sendDiscovery = [&kivo] { kivo.FindUDPMessage(); };
    // Each check builds a new port object on the firmware client and passes a local, empty image
    // list; FirmwareCelora's result is returned to the workflow.
    centralHooks.firmwareCheck = [w, &HTTPRIOFirmware](const QString &mac, int minor, int major,
                                                       int produto, const QString &ip) {
        QStringList image;
        auto rio = GethellowsdlPortType(true, {}, &HTTPRIOFirmware);
        return FirmwareCelora(mac, minor, major, produto, ip, w->loginSession.Nome_Usuario, *rio,
                              image, *w);
    };
    centralHooks.makeCentralLogin = [&downloads](int ucl, TCentral *central, TCentral *current) {
        return downloads.makeCentralLogin(ucl, central, current);
    };
    pages->centrais = std::make_unique<CentraisPage>(&window, context, centralHooks);

    DevicesWorkflow::Hooks deviceHooks;
    deviceHooks.sendToCentral = [&kivo](const QString &command, const QString &ip) {
        kivo.DirectUDPIPMessage(command, ip);
    };
    // The LAN link is asked to connect and the hook reports true whatever the outcome.
    deviceHooks.SolicitaConexao = [&lan](TCentral *central) {
        lan.SolicitaConexao(central);
        return true;
    };
    deviceHooks.substituicao = [&kivo] { return kivo.bSubstituicao; };
    deviceHooks.setSubstituicao = [&kivo](bool on) { kivo.bSubstituicao = on; };
    deviceHooks.resetFailedSendings = [w] { w->iEnvioFalho = 0; };
    // current_iav is set before the rebuild so that the rebuild sees the chosen blaster; the
    // rebuild hooks may be unset, hence the checks.
    deviceHooks.openRemoteControls = [w](Tiavs *blaster) {
        w->current_iav = blaster;
        if (w->rebuildIAVs)
            w->rebuildIAVs();
        w->goToPage(MainPages::TabSheetControles);
    };
    deviceHooks.openRadioMotors = [w](TDispositivos *) {
        if (w->rebuildCortinas)
            w->rebuildCortinas();
        w->goToPage(MainPages::TabCortinas);
    };
    pages->dispositivos = std::make_unique<DispositivosPage>(&window, context, deviceHooks);
    lan.setView(pages->dispositivos.get());

    CentraisPage *centrais = pages->centrais.get();
    DispositivosPage *dispositivos = pages->dispositivos.get();
    // The run's settings change with the administrator code and the login's parameters.
    const auto refresh = [w, &state, centrais, dispositivos] {
        for (PageContext *c :
             {&centrais->workflow().context(), &dispositivos->workflow().context()}) {
            c->VersaoFull = state.settings.VersaoFull;
            c->alfa_atualiza_ordem_central = w->current_parametros.alfa_atualiza_ordem_central;
        }
        centrais->applySettings();
    };
    window.rebuildCentrais = [w, centrais, refresh] {
        CentralsWorkflow &flow = centrais->workflow();
        // The workflow is logged in again only when the window's database differs from its own, so
        // repeated rebuilds on the same database skip it.
        if (flow.current_bancodados != w->current_bancodados)
            flow.loggedIn(w->current_bancodados, w->loginSession.Id_Usuario,
                          w->loginSession.Nome_Usuario);
        refresh();
        centrais->makeScrollBoxCentrais();
        centrais->TabSheetCentraisShow();
    };
    window.reconhecer_central = [centrais] {
        centrais->reconhecerSemEspera();
        // The recognition starts at once, and the list is redrawn 3000 ms later; the timer's
        // context is the centrals page, so the redraw is dropped if that page is gone.
        QTimer::singleShot(3000, centrais, [centrais] { centrais->makeScrollBoxCentrais(); });
    };
    // The window and the LAN link receive the selected central before the devices page shows it
    // and is switched to.
    centrais->openDevicesPage = [w, centrais, dispositivos, &lan] {
        TCentral *central = centrais->workflow().current_central;
        w->current_central = central;
        lan.current_bancodados = w->current_bancodados;
        lan.current_central = central;
        dispositivos->showCentral(w->current_bancodados, central);
        w->goToPage(MainPages::TabSheetDispositivos);
        dispositivos->TabSheetDispositivosShow();
    };
    window.rebuildDispositivos = [dispositivos] { dispositivos->makeScrollBoxDispositivos(); };
    // The queued connection runs add_New_Central later from the event loop, not inside kivo's
    // emission of the answer.
    QObject::connect(
        &kivo, &TMainKivo::centralAnswered, centrais,
        [centrais](const QString &mac, const QString &ip, const QString &versao,
                   const QString &nome) {
            centrais->workflow().add_New_Central(mac, ip, versao, nome);
        },
        Qt::QueuedConnection);
    return pages;
}
