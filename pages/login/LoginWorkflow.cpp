/*
 * Logs an account in against the SOAP service and fills the session's new database with its
 * records. LoginClick refuses while the server is offline or a sync holds the database, then
 * queues send_login on the main thread. send_login hashes the typed password unless the remembered
 * digest is in use, then reads the parameters and the user id, retrying with the plain password.
 * It goes on through the user row, the language, the brand check, the user-central links, icons,
 * device types and centrals, moving a six-step counter in the wait pop-up. linkCentrals then ties
 * users, links and centrals together before the download signal. Each exit closes the wait pop-up,
 * either through fail or through finish.
 */
#include "pages/login/LoginWorkflow.h"

#include "app/MD5String.h"
#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapSyncService.h"
#include "cloud/kivoventrixPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The wait pop-up of the login closes by itself after this long at the latest.
constexpr int loginWaitLimitMs = 1000000;

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Type "0" accepts clients 1 and 2, type "1" accepts clients 1 and 3, and any other type accepts
// every client. Example: type "1" with client 2 gives false, and send_login returns WrongBrand.
bool brandAcceptsClient(const QString &software_type, int client)
{
    if (software_type == u"0"_s)
        return client == 2 || client == 1;
    if (software_type == u"1"_s)
        return client == 3 || client == 1;
    return true;
}

AccountLogin::AccountLogin(LoginServices services, LoginView &view, Session &session)
    : m_services(std::move(services)), m_view(view), m_session(session), m_login(session.login),
      m_downloads(m_services.HTTPRIO1, session.login, m_services.ui, m_services.trace),
      m_mainThreadContext(std::make_unique<QObject>())
{
    m_downloads.setConnections(m_services.cloudConnections);
}

AccountLogin::~AccountLogin() = default;

// Lines are dropped when no trace function was given.
void AccountLogin::trace(const QString &line) const
{
    if (m_services.trace)
        m_services.trace(line);
}

void AccountLogin::LoginClick()
{
    // The offline check comes first. It shows its message and changes nothing in the session.
    if (isServerOffline(m_services.HTTPRIO1)) {
        const QString offline = QLatin1String(serverOfflineMessage);
        trace(offline);
        m_services.ui.showMessage(offline, MessageIcon::Error, MessageButtons::Ok, u""_s);
        return;
    }
    // A login replaces the account's records; an upload sweep still under way uses them.
    if (m_session.databaseHeld()) {
        m_services.ui.showMessage(MSG_SINCRONIZACAO_EXECUTANDO, MessageIcon::Error);
        return;
    }
    trace(u"Before Login"_s);
    m_view.ActiveControlNil();
    // The login runs on the main thread as an event of its own, once the click has been
    // handled. A login object that goes away first takes the pending login with it.
    QMetaObject::invokeMethod(
        m_mainThreadContext.get(), [this] { send_login(); }, Qt::QueuedConnection);
}

// At this point m_login.Id_Usuario still holds the previous login's id. send_login writes the new
// one into db.session.loggedInUserId once the server has returned it.
void AccountLogin::deletAllOldItens()
{
    SessionDefaults defaults;
    defaults.loggedInUserId = m_login.Id_Usuario;
    defaults.language = m_services.language;
    // The database before the previous one goes now; the previous one stays alive until
    // the next login, since pages may still point at its records.
    m_session.newDatabase(defaults);
    // Stays null until readDeviceTypes succeeds for the new database.
    m_listaicones = nullptr;
}

void AccountLogin::limparlistas()
{
    TBancoDados *db = m_session.current_bancodados();
    // Nothing to clear when the session has no database.
    if (!db)
        return;
    db->licones.Clear();
    db->lgeradores.Clear();
    db->lusercentrallocals.Clear();
    db->lcentrais.Clear();
}

// The user sees only the generic sync error. The reason goes to the trace only when withTrace is
// set. The wait pop-up is closed so every failure path returns with it gone.
LoginResult AccountLogin::fail(const QString &reason, bool withTrace)
{
    m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
    if (withTrace)
        trace(u"Exception: "_s + reason);
    m_services.ui.closeWait();
    return LoginResult::Failed;
}

LoginResult AccountLogin::send_login()
{
    UserInteraction &ui = m_services.ui;
    SoapClient &rio = m_services.HTTPRIO1;
    // The port is fetched afresh on each call through the same SoapClient.
    const auto port = [&rio] { return GetkivoventrixPortType(true, {}, &rio); };

    ui.showWaitTimed(MSG_COMUNICANDO, loginWaitLimitMs);
    // The wait pop-up's second line counts the login's steps.
    constexpr int steps = 6;
    const auto progress = [&ui](int step) { ui.setWaitDetail(u"%1/%2"_s.arg(step).arg(steps)); };
    deletAllOldItens();
    // The database was just created by deletAllOldItens, so it is used without a null check.
    TBancoDados &db = *m_session.current_bancodados();

    m_login.Nome_Usuario = m_view.userNameText();
    m_login.usuario_log = m_login.Nome_Usuario;
    const bool savedUser = m_view.savedUserInUse();
    // With the remembered login in use, Senha_Usuario keeps the stored digest and the plain
    // password is not refreshed.
    if (!savedUser) {
        const QString typed = m_view.passwordText();
        m_login.Senha_Usuario = MD5String(typed).toLower();
        m_login.Senha_UsuarioNaoCrip = typed;
    }

    // The remembered keys are written before the server is asked, so they are stored even when the
    // login then fails. With "remember me" off, blanks are written.
    m_view.storeRememberedLogin(m_view.rememberLogin(), m_login.Nome_Usuario,
                                m_login.Senha_Usuario);

    limparlistas();
    progress(1);
    // A failed parameter read shows an error but does not stop the login; every feature is
    // switched off instead.
    readParameters();
    progress(2);

    try {
        trace(u"getting user id"_s);
        m_login.Id_Usuario = port()->get_usuario_id(m_login.Nome_Usuario, m_login.Senha_Usuario);
        trace(u"get user id"_s);
        // An id of 0 means the digest was not accepted, so the plain password is tried once. Only
        // when that succeeds does it replace Senha_Usuario for every later call.
        if (m_login.Id_Usuario == 0) {
            // An account whose password was stored without digest: from now on every call
            // sends the password as typed.
            trace(u"get noncript"_s);
            m_login.Id_Usuario =
                port()->get_usuario_id(m_login.Nome_Usuario, m_login.Senha_UsuarioNaoCrip);
            trace(u"getting noncript"_s);
            if (m_login.Id_Usuario != 0)
                m_login.Senha_Usuario = m_login.Senha_UsuarioNaoCrip;
        }
    } catch (const std::exception &error) {
        return fail(errorText(error), true);
    }
    // finish closes the wait pop-up. With id 0 it starts no central search, but it still opens the
    // central page when the remembered login is in use.
    if (m_login.Id_Usuario == 0) {
        m_view.setValidaLogin(MSG_USUARIO_SENHA_INVALIDO);
        trace(MSG_USUARIO_SENHA_INVALIDO);
        finish();
        return LoginResult::InvalidUser;
    }
    m_view.setValidaLogin(QString());
    trace(u"found user"_s);
    db.session.loggedInUserId = m_login.Id_Usuario;

    progress(3);
    try {
        trace(u"get user"_s);
        const QString xml = port()->get_um_usuario(m_login.Id_Usuario);
        trace(u"getting user"_s);
        getXmlUsuarios(db.lusuarios, db, xml);
    } catch (const std::exception &error) {
        return fail(errorText(error), true);
    }
    // getIndexById gives a negative row when the downloaded XML had no row for this id.
    const int row = db.lusuarios.getIndexById(m_login.Id_Usuario);
    m_login.current_usuario = row >= 0 ? db.lusuarios.Items(row) : nullptr;
    // Without the user's own row nothing below can work.
    if (!m_login.current_usuario)
        return fail(u"user row missing"_s, true);

    try {
        trace(u"before synclang"_s);
        SoapSyncService service(&rio, m_login.Nome_Usuario, m_login.Senha_Usuario,
                                m_login.Id_Usuario);
        m_login.current_usuario->syncLang(&service);
        trace(u"after synclang"_s);
    } catch (const std::exception &error) {
        // Language sync failures are not traced, unlike the other server calls.
        return fail(errorText(error), false);
    }

    if (!brandAcceptsClient(m_services.software_type, m_login.current_usuario->client)) {
        ui.showMessage(SISTEMA_MENSAGEM_ERRO_SIST_DIFERENTE, MessageIcon::Error);
        ui.closeWait();
        return LoginResult::WrongBrand;
    }

    progress(4);
    try {
        trace(u"getting ucl"_s);
        const QString xml =
            port()->get_user_central_local(m_login.Nome_Usuario, m_login.Senha_Usuario);
        trace(u"get ucl"_s);
        getXmlUserCentralLocal(db.lusercentrallocals, db, xml);
    } catch (const std::exception &error) {
        return fail(errorText(error), true);
    }

    progress(5);
    // readIcons and readDeviceTypes have already called fail, which showed the error and closed
    // the wait pop-up.
    if (!readIcons() || !readDeviceTypes())
        return LoginResult::Failed;
    progress(6);

    try {
        trace(u"getting boxes"_s);
        const QString xml = port()->get_tabela_centrais(m_login.Id_Usuario, m_login.Nome_Usuario,
                                                        m_login.Senha_Usuario);
        trace(u"get boxes"_s);
        getXmlCentral(db.lcentrais, db, xml);
    } catch (const std::exception &error) {
        return fail(errorText(error), true);
    }
    // The links are made before accountDownloaded is emitted, so its listeners see centrals
    // already tied to their users.
    linkCentrals();
    emit m_session.changes.accountDownloaded();
    m_view.goToCentral();
    finish();
    return LoginResult::LoggedIn;
}

void AccountLogin::readParameters()
{
    QString xml;
    try {
        trace(u"getting params"_s);
        xml = GetkivoventrixPortType(true, {}, &m_services.HTTPRIO1)->get_parametros(0);
        trace(u"get params"_s);
    } catch (const std::exception &error) {
        m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
        trace(u"Exception: "_s + errorText(error));
    }
    // An answer without rows, or one that cannot be read, switches every feature off.
    std::unique_ptr<TParametros> read;
    try {
        read = getXmlParametros(xml);
    } catch (const std::exception &) {
    }
    if (read)
        m_session.current_parametros.copyFrom(*read);
    else
        m_session.current_parametros.Clear();
    m_view.SetParametros(m_session.current_parametros);
}

bool AccountLogin::readIcons()
{
    TBancoDados &db = *m_session.current_bancodados();
    db.licones.Clear();
    const QDir folder(m_services.programFolder);
    const QString offline = folder.filePath(u"listas/icones.xml"_s);
    try {
        // A list file in the program folder takes precedence over the server, for icons and
        // likewise for device types.
        if (QFileInfo::exists(offline)) {
            getXmlIconesOffline(db.licones, db, offline);
        } else {
            const QString xml =
                GetkivoventrixPortType(true, {}, &m_services.HTTPRIO1)->get_tabela_icones(0);
            getXmlIcones(db.licones, db, xml);
        }
    } catch (const std::exception &) {
        fail(QString(), false);
        return false;
    }
    fillPictureLists();
    return true;
}

void AccountLogin::fillPictureLists()
{
    const QDir pictures(QDir(m_services.programFolder).filePath(u"images/icones"_s));
    // ImageIndex is the icon's position in the whole licones list, not within one picture list.
    // Example: the third icon, flagged both relay and dimmerizavel, appears in the on/off and
    // dimmer lists, each time with ImageIndex 2.
    m_pictures = {};
    int position = 0;
    for (const Ticone *icon : m_session.current_bancodados()->licones) {
        LoginPictureItem item;
        item.ID = icon->id;
        item.ImageIndex = position++;
        item.Name = icon->arquivo;
        item.Arquivo = icon->arquivo;
        item.Animated = icon->animado != 0;
        const QString file = pictures.filePath(icon->arquivo);
        // pictureFile stays empty when the name is empty or no such file exists, so the view can
        // tell a missing picture apart.
        if (!icon->arquivo.isEmpty() && QFileInfo(file).isFile())
            item.pictureFile = file;
        if (icon->botao_controle == 1)
            m_pictures.imageList.append(item);
        if (icon->cortina == 1)
            m_pictures.imageListCortina.append(item);
        if (icon->relay == 1)
            m_pictures.imageListOnOff.append(item);
        if (icon->dimmerizavel == 1)
            m_pictures.imageListDimmer.append(item);
    }
    m_view.pictureListsChanged(m_pictures);
}

bool AccountLogin::readDeviceTypes()
{
    TBancoDados &db = *m_session.current_bancodados();
    db.lgeradores.Clear();
    const QString offline = QDir(m_services.programFolder).filePath(u"listas/gerador.xml"_s);
    try {
        if (QFileInfo::exists(offline)) {
            getXmlGeradorOffline(db.lgeradores, db, offline);
        } else {
            const QString xml =
                GetkivoventrixPortType(true, {}, &m_services.HTTPRIO1)->get_tabela_gerador(0);
            getXmlGerador(db.lgeradores, db, xml);
        }
    } catch (const std::exception &) {
        fail(QString(), false);
        return false;
    }
    // The icon list is exposed only once device types are read too, so it stays null after a
    // failed read.
    m_listaicones = &db.licones;
    return true;
}

void AccountLogin::linkCentrals()
{
    TBancoDados &db = *m_session.current_bancodados();
    Tusuario *user = m_login.current_usuario;
    // Every link goes into the user's references, but it gets usuario_ref and central_ref only
    // when some central has its central_id. If several centrals share that id, each gets the link,
    // and the last one met becomes central_ref.
    for (Tusercentrallocal *link : db.lusercentrallocals) {
        user->user_central_local_ref.Add(link);
        for (TCentral *central : db.lcentrais) {
            if (central->id != link->central_id)
                continue;
            central->user_central_local_ref.Add(link);
            link->usuario_ref = user;
            link->central_ref = central;
        }
    }
}

void AccountLogin::finish()
{
    m_services.ui.closeWait();
    // Only a found user builds the centrals box and starts the LAN search.
    if (m_login.Id_Usuario != 0) {
        m_view.makeScrollBoxCentrais();
        m_view.startCentralSearch();
    }
    if (m_view.savedUserInUse())
        m_view.goToCentral();
}
