#pragma once

#include "cloud/CentralDownload.h"
#include "cloud/ServerRegion.h"
#include "model/Session.h"
#include "model/TParametros.h"

#include <QList>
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

// One entry of the window's icon picture lists. pictureFile is the picture to show, or
// empty when its file does not exist.
struct LoginPictureItem
{
    int ID = 0;
    int ImageIndex = 0; // position of the icon in the account's icon table
    QString Name;
    QString Arquivo;
    bool Animated = false;
    QString pictureFile;
};

// The four icon lists the window builds its pictures from: general icons, curtain icons,
// on/off icons and dimmer icons. One icon can be in several lists.
struct LoginPictureLists
{
    QList<LoginPictureItem> imageList;
    QList<LoginPictureItem> imageListCortina;
    QList<LoginPictureItem> imageListOnOff;
    QList<LoginPictureItem> imageListDimmer;
};

// What the login asks of the page that shows it.
class LoginView
{
public:
    virtual ~LoginView() = default;
    virtual QString userNameText() const = 0; // the user-name box
    virtual QString passwordText() const = 0; // the password box
    // The remembered login is in use: the password in the session is the stored digest
    // and must not be hashed again. The window clears it on any typed key.
    virtual bool savedUserInUse() const = 0;
    // The "remember me" check box.
    virtual bool rememberLogin() const = 0;
    // Writes the remembered-login keys (user name and digest, or blanks).
    virtual void storeRememberedLogin(bool remember, const QString &user,
                                      const QString &digest) = 0;
    virtual void ActiveControlNil() = 0;
    // The account's parameters were read: menus and features follow them.
    virtual void SetParametros(const TParametros &parametros) = 0;
    virtual void setValidaLogin(const QString &text) = 0; // caption of lblValidaLogin
    virtual void pictureListsChanged(const LoginPictureLists &lists) = 0;
    virtual void goToCentral() = 0;
    virtual void makeScrollBoxCentrais() = 0;
    // Starts the timer that looks for the centrals on the LAN.
    virtual void startCentralSearch() = 0;
};

// A login without a page: fixed credentials, nothing remembered, nothing shown (kivoctl,
// benchmarks, tests).
class CredentialsLoginView final : public LoginView
{
public:
    CredentialsLoginView(QString user, QString password)
        : m_user(std::move(user)), m_password(std::move(password))
    {}
    QString userNameText() const override { return m_user; }
    QString passwordText() const override { return m_password; }
    bool savedUserInUse() const override { return false; }
    bool rememberLogin() const override { return false; }
    void storeRememberedLogin(bool, const QString &, const QString &) override {}
    void ActiveControlNil() override {}
    void SetParametros(const TParametros &) override {}
    void setValidaLogin(const QString &) override {}
    void pictureListsChanged(const LoginPictureLists &) override {}
    void goToCentral() override {}
    void makeScrollBoxCentrais() override {}
    void startCentralSearch() override {}

private:
    QString m_user;
    QString m_password;
};

struct LoginServices
{
    SoapClient *HTTPRIO1 = nullptr; // the account service
    UserInteraction *ui = nullptr;
    TraceFunction trace;   // trace lines to the LAN
    QString programFolder; // where "listas/" and "images/icones/" are
    QString software_type; // "0" Kivo, "1" Celora, anything else: every account
    int language = 0;      // uploaded as the user's language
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
    // Called when a login succeeded, with the account downloaded, before the centrals
    // page opens.
    void setLoggedIn(std::function<void()> loggedIn) { m_loggedIn = std::move(loggedIn); }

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
    std::function<void()> m_loggedIn;
};

// Whether an account of the given client family may log in under the software type.
bool brandAcceptsClient(const QString &software_type, int client);
