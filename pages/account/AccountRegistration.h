#pragma once

#include "pages/account/AccountForms.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AccountView;
class SoapClient;
class TBancoDados;
class Tusuario;
class UserInteraction;
class kivoventrixPortType;

// What the account operations need from the program.
struct AccountRegistrationServices
{
    SoapClient &HTTPRIO1; // the account service
    UserInteraction &ui;
    QString software_type{}; // "0" Kivo, "1" Celora, anything else: no brand
    int language = 0;        // sent with a recovery request

    // Throws the current account database away and answers a new, empty one that owns
    // the registered user. Without it the operations keep a database of their own.
    std::function<TBancoDados *()> newDatabase{};
};

// The registered or found user's data as the update page shows it.
struct UpdateData
{
    QString nomecadastro;
    QString cep;
    QString logradouro;
    QString email;
    QString cidade;
    QString uf;
    QString pais;
};

// The outcome of an operation that checks the page's input: whether it went through,
// and which boxes were found wrong (they are coloured by the page).
struct AccountOutcome
{
    bool done = false;
    QSet<FormBox> wrong;
};

// The account operations of the login page: registration of a new account, update of
// an existing one (search, then send) and password recovery. They check the input, talk
// to the account service and tell the user through UserInteraction; the pages only read
// their boxes, colour them and show or hide their parts; after a registration or an
// update the view goes back to the login page. Main thread only.
class AccountRegistration
{
public:
    AccountRegistration(AccountRegistrationServices services, AccountView &view);
    ~AccountRegistration();
    AccountRegistration(const AccountRegistration &) = delete;
    AccountRegistration &operator=(const AccountRegistration &) = delete;

    // The registration button.
    AccountOutcome CadastrarUsuario(const RegistrationForm &form);

    // The update page's search: the account's data when it is found and may be changed
    // under this brand, nothing otherwise (the user has been told why, when there is
    // something to tell).
    std::optional<UpdateData> BuscarUsuario(const QString &usuario, const QString &senha);
    // The update page's send button; works on the user found by the last search.
    AccountOutcome AtualizarUsuario(const UpdateForm &form);
    // The user found by the last search, or nullptr.
    Tusuario *objUsuarioTransfer() const { return m_objUsuarioTransfer; }

    // The recovery dialog's send button; true when the dialog may close.
    bool RecuperarSenha(const QString &emailBox);

private:
    std::unique_ptr<kivoventrixPortType> port() const;
    void showSyncError() const;

    AccountRegistrationServices m_services;
    AccountView &m_view;
    std::unique_ptr<TBancoDados> m_ownDatabase;    // the registration's, without newDatabase
    std::unique_ptr<TBancoDados> m_updateDatabase; // owns the user found by the search
    Tusuario *m_objUsuarioTransfer = nullptr;
};

// The brand family a new account is registered under: 2 Kivo, 3 Celora, 0 otherwise.
int registrationClient(const QString &software_type);
// The client code of a recovery request: 2 Kivo, 3 Celora, 1 otherwise.
int recoveryClient(const QString &software_type);
// Whether the update search may show an account of this brand family: each brand
// refuses only the other brand's accounts.
bool updateAcceptsClient(const QString &software_type, int client);
