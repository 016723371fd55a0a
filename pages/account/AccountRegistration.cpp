/*
 * Runs the login page's account operations against the account service: registering a new user,
 * finding a user and sending changes to it, and requesting password-recovery mails. A fresh
 * service port is built for each call, and any thrown std::exception becomes the one sync-error
 * message. The search stores the found user and the database that owns it. The update works only
 * on that stored user, so it does nothing until a search has succeeded. After a successful
 * registration or update, the user name goes to the view and the login page is shown again.
 */
#include "pages/account/AccountRegistration.h"

#include "app/FuncoesKivo.h"
#include "app/MD5String.h"
#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/SoapSyncService.h"
#include "cloud/kivoventrixPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"
#include "pages/account/AccountView.h"

#include <exception>

using namespace Qt::StringLiterals;

int registrationClient(const QString &software_type)
{
    // Maps the software type to the family stored on a new account; for example "1" gives 3, and
    // an empty or unknown type gives 0.
    if (software_type == u"0"_s)
        return 2;
    if (software_type == u"1"_s)
        return 3;
    return 0;
}

int recoveryClient(const QString &software_type)
{
    const int client = registrationClient(software_type);
    // A recovery request never carries 0: for an unknown software type the code falls back to 1.
    return client == 0 ? 1 : client;
}

bool updateAcceptsClient(const QString &software_type, int client)
{
    // Each known type refuses only the other known type's family. With "1", an account of family 0
    // or 3 is accepted and family 2 is refused; unknown types accept every family.
    if (software_type == u"1"_s)
        return client != 2;
    if (software_type == u"0"_s)
        return client != 3;
    return true;
}

AccountRegistration::AccountRegistration(AccountRegistrationServices services, AccountView &view)
    : m_services(std::move(services)), m_view(view)
{}

AccountRegistration::~AccountRegistration() = default;

std::unique_ptr<kivoventrixPortType> AccountRegistration::port() const
{
    return GetkivoventrixPortType(true, {}, &m_services.HTTPRIO1);
}

void AccountRegistration::showSyncError() const
{
    m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
}

AccountOutcome AccountRegistration::CadastrarUsuario(const RegistrationForm &form)
{
    UserInteraction &ui = m_services.ui;
    FormCheck check = checkRegistration(form);
    const QString usuario = form.usuario.trimmed();

    try {
        TBancoDados found;
        // The user-name lookup runs after the local checks, so a taken name is listed in the same
        // error box as the other failures. A service error ends the operation with only the sync
        // error shown.
        getXmlUsuarios(found.lusuarios, found, port()->get_tabela_usuarios_por_usuario(usuario));
        if (found.lusuarios.Count() > 0)
            check.add(MSG_USUARIO_EXISTENTE, {FormBox::Usuario});
    } catch (const std::exception &) {
        showSyncError();
        return {false, check.wrong};
    }
    if (check.failed) {
        ui.showMessage(check.errorText, MessageIcon::Error);
        return {false, check.wrong};
    }

    TBancoDados *db = nullptr;
    // Without a newDatabase hook, a database is made here and kept in m_ownDatabase, replacing any
    // left by an earlier registration.
    if (m_services.newDatabase) {
        db = m_services.newDatabase();
    } else {
        SessionDefaults defaults;
        defaults.language = m_services.language;
        m_ownDatabase = std::make_unique<TBancoDados>(defaults);
        db = m_ownDatabase.get();
    }
    Tusuario *user = db->create<Tusuario>();
    user->bancodados_pai = db;
    user->nome = usuario;
    // The stored password is the lower-case MD5 of the password as typed, untrimmed.
    user->senha = MD5String(form.senha).toLower();
    user->email = form.email.trimmed();
    user->nomecadastro = form.nome.trimmed();
    user->cep = form.cep.trimmed();
    user->cidade = form.cidade.trimmed();
    user->uf = form.uf.trimmed();
    user->pais = form.pais.trimmed();
    user->logradouro = joinedAddress(form.address1, form.address2, form.address3);
    // The login lets an account in only when its family matches the brand, so the new
    // account carries the family of the brand it was made with.
    user->client = registrationClient(m_services.software_type);

    try {
        // The service is asked for an id first with the typed password, then with the stored hash;
        // any nonzero id means the account already exists.
        int id = port()->get_usuario_id(usuario, form.senha);
        if (id == 0)
            id = port()->get_usuario_id(usuario, user->senha);
        if (id != 0)
            user->id = id;
        if (user->id != 0) {
            ui.showMessage(MSG_USUARIO_EXISTENTE, MessageIcon::Error);
            return {};
        }
        // Nobody is logged in while an account is registered.
        SoapSyncService service(&m_services.HTTPRIO1, usuario, user->senha, 0);
        user->sync(&service);
    } catch (const std::exception &) {
        showSyncError();
        return {};
    }
    // If the id is still 0 after the upload, the operation ends without a message and the page
    // stays as it is.
    if (user->id == 0)
        return {};

    // The login box gets the typed password, not the hash.
    m_view.setLoginUser(usuario);
    m_view.setLoginPassword(form.senha);
    m_view.Home();
    return {true, {}};
}

std::optional<UpdateData> AccountRegistration::BuscarUsuario(const QString &usuario,
                                                             const QString &senha)
{
    UserInteraction &ui = m_services.ui;
    const QString nome = usuario.trimmed();
    const QString password = senha.trimmed();
    // A blank user or password ends the search without a message.
    if (nome.isEmpty() || password.isEmpty())
        return std::nullopt;

    auto db = std::make_unique<TBancoDados>();
    try {
        // The order is the reverse of registration: the MD5 of the trimmed password is tried
        // first, then the trimmed password itself.
        int id = port()->get_usuario_id(nome, MD5String(password));
        if (id == 0)
            id = port()->get_usuario_id(nome, password);
        if (id == 0) {
            ui.showMessage(MSG_USUARIO_SENHA_INVALIDO, MessageIcon::Error);
            return std::nullopt;
        }
        getXmlUsuariosUpdate(db->lusuarios, *db, port()->get_um_usuario_update(id));
    } catch (const std::exception &) {
        showSyncError();
        return std::nullopt;
    }
    if (db->lusuarios.Count() == 0)
        return std::nullopt;

    Tusuario *user = db->lusuarios.Items(0);
    if (!updateAcceptsClient(m_services.software_type, user->client)) {
        ui.showMessage(SISTEMA_MENSAGEM_ERRO_SIST_DIFERENTE, MessageIcon::Error);
        return std::nullopt;
    }
    // The database is kept only after the family check passes, so a refused search leaves any
    // earlier found user in place.
    m_updateDatabase = std::move(db);
    m_objUsuarioTransfer = user;
    return UpdateData{user->nomecadastro, user->cep, user->logradouro, user->email,
                      user->cidade,       user->uf,  user->pais};
}

AccountOutcome AccountRegistration::AtualizarUsuario(const UpdateForm &form)
{
    UserInteraction &ui = m_services.ui;
    Tusuario *user = m_objUsuarioTransfer;
    if (!user)
        return {};
    FormCheck check = checkUpdate(form);
    const QString email = form.email.trimmed();

    try {
        TBancoDados found;
        getXmlUsuariosUpdate(found.lusuarios, found, port()->get_tabela_usuarios_por_email(email));
        // The address counts as taken only when an account other than the found user has it; the
        // user's own record does not count.
        for (int i = 0; i < found.lusuarios.Count(); ++i) {
            if (found.lusuarios.Items(i)->id != user->id) {
                check.add(MSG_EMAIL_EXISTENTE, {FormBox::Email});
                break;
            }
        }
    } catch (const std::exception &) {
        showSyncError();
        ui.closeWait();
        return {false, check.wrong};
    }
    if (check.failed) {
        ui.showMessage(check.errorText, MessageIcon::Error);
        return {false, check.wrong};
    }

    user->modificado = true;
    user->nomecadastro = form.nome.trimmed();
    // The previous e-mail is saved beside the new one before it is overwritten.
    user->email_antigo = user->email;
    user->email = email;
    user->cep = form.cep.trimmed();
    user->cidade = form.cidade.trimmed();
    user->uf = form.uf.trimmed();
    user->pais = form.pais.trimmed();
    user->logradouro = joinedAddress(form.address1, form.address2, form.address3);

    try {
        SoapSyncService service(&m_services.HTTPRIO1, user->nome, user->senha, 0);
        // An answer of 0 means the service did not store the change: the user stays on
        // the page instead of being sent back as if it had worked.
        if (user->syncUpdate(&service) == 0) {
            showSyncError();
            return {};
        }
    } catch (const std::exception &) {
        showSyncError();
        return {};
    }

    m_view.setLoginUser(user->nome);
    m_view.Home();
    return {true, {}};
}

bool AccountRegistration::RecuperarSenha(const QString &emailBox)
{
    UserInteraction &ui = m_services.ui;
    const QString email = emailBox.trimmed();
    if (email.isEmpty() || !ValidaEmail(email)) {
        ui.showMessage(MSG_EMAIL_INVALIDO, MessageIcon::Error, MessageButtons::Ok, u""_s);
        return false;
    }

    TBancoDados found;
    try {
        getXmlUsuariosUpdate(found.lusuarios, found, port()->get_tabela_usuarios_por_email(email));
    } catch (const std::exception &) {
        showSyncError();
        return false;
    }
    if (found.lusuarios.Count() == 0) {
        ui.showMessage(MSG_RECUPERAR_SENHA_EMAIL_USUARIO, MessageIcon::Error, MessageButtons::Ok,
                       u""_s);
        return false;
    }

    // One recovery mail is requested for each account holding the e-mail, all with the same client
    // code and language; a failure on any one stops the rest and returns false.
    const int client = recoveryClient(m_services.software_type);
    try {
        for (int i = 0; i < found.lusuarios.Count(); ++i) {
            const Tusuario *user = found.lusuarios.Items(i);
            port()->send_recovery_email(user->nome, user->email, user->nomecadastro, client,
                                        m_services.language);
        }
    } catch (const std::exception &) {
        showSyncError();
        return false;
    }
    return true;
}
