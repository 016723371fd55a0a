#pragma once

#include "cloud/CentralDownload.h"
#include "cloud/ServerRegion.h"
#include "model/Session.h"
#include "model/TParametros.h"
#include "pages/login/LoginView.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class SoapClient;
class TBancoDados;
class UserInteraction;
template <class T>
class TMyList;
class Ticone;

struct LoginServices
{
    SoapClient &HTTPRIO1; // the account service
    UserInteraction &ui;
    TraceFunction trace{};   // trace lines to the LAN
    QString programFolder{}; // where "listas/" and "images/icones/" are
    QString software_type{}; // "0" Kivo, "1" Celora, anything else: every account
    int language = 0;        // uploaded as the user's language
    // Calls a central's download may have under way at once (1: one after the other).
    int cloudConnections = CentralDownload::maxConnections;
};

enum class LoginResult {
    LoggedIn,
    InvalidUser, // no account with that name and password
    WrongBrand,  // the account belongs to the other brand
    Failed,      // a service call failed; the user has been told
};

// The login: identifies the user at the account service, downloads parameters, the user
// row, the links, the catalogues and the centrals into a fresh account database, fills
// the icon lists and opens the centrals page. Lives on the main thread.
//
// The login fills the run's Session: who is logged in, the parameters and a fresh account
// database (the session keeps the one before it until the next login).
class AccountLogin
{
public:
    AccountLogin(LoginServices services, LoginView &view, Session &session);
    ~AccountLogin();
    AccountLogin(const AccountLogin &) = delete;
    AccountLogin &operator=(const AccountLogin &) = delete;

    // The login button: refuses an offline server, otherwise has send_login run on the
    // main thread once the current event has been handled.
    void LoginClick();
    LoginResult send_login();

    // Replaces the current database by a new, empty one.
    void deletAllOldItens();
    // Empties the database's icon, device type, link and central tables (the records
    // stay alive).
    void limparlistas();

    TBancoDados *current_bancodados() const { return m_session.current_bancodados(); }
    TBancoDados *old_bancodados() const { return m_session.old_bancodados(); }
    const TParametros &current_parametros() const { return m_session.current_parametros; }
    const TMyList<Ticone> *current_listaicones() const { return m_listaicones; }
    const LoginPictureLists &pictureLists() const { return m_pictures; }
    LoginSession &session() { return m_session.login; }
    CentralDownload &downloads() { return m_downloads; }

private:
    LoginResult fail(const QString &reason, bool withTrace);
    void trace(const QString &line) const;
    void readParameters();
    bool readIcons();
    bool readDeviceTypes();
    void fillPictureLists();
    void linkCentrals();
    void finish();

    LoginServices m_services;
    LoginView &m_view;
    Session &m_session;
    LoginSession &m_login;
    CentralDownload m_downloads;
    const TMyList<Ticone> *m_listaicones = nullptr;
    LoginPictureLists m_pictures;
    std::unique_ptr<QObject> m_mainThreadContext; // lives on the main thread
};

// Whether an account of the given client family may log in under the software type.
bool brandAcceptsClient(const QString &software_type, int client);
