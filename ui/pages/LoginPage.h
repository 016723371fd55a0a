#pragma once

#include "pages/login/LoginWorkflow.h"

#include "ui/main/Page.h"

#include <QObject>

class BrandLook;
class PictureBox;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QLineEdit;
class SoapClient;
class PageHost;
struct PictureLists;
struct RunState;

// The controls of the login page that the page uses itself.
struct LoginSheet
{
    QLineEdit *userName = nullptr;
    QLineEdit *password = nullptr;
    QCheckBox *remember = nullptr;
    PictureBox *login = nullptr;
    QLabel *refusal = nullptr; // why the last login was refused
    QPushButton *signUp = nullptr;
    QPushButton *recovery = nullptr;
    QPushButton *update = nullptr;
    QComboBox *servers = nullptr; // the hidden list of service regions
};

// The login page of the main window: the login workflow bound to the user-name and
// password boxes (with their key rules), "remember me", the validation label and the
// login button; a login fills the session, the icon picture lists and the centrals page
// and starts the search for the centrals on the LAN.
class LoginPage : public QObject, public LoginView, public Page
{
    Q_OBJECT
public:
    LoginPage(QWidget &sheet, PageHost &host, UserInteraction &ui, RunState &state,
              Session &session, SoapClient &HTTPRIO1, TraceFunction trace, PictureLists &pictures,
              const BrandLook &look);

    // Page
    void entered() override;
    std::vector<NavigationButton> navigation() const override { return m_navigation; }
    ~LoginPage() override;

    AccountLogin &login() { return *m_login; }
    // The user-name and password boxes (start-up fills them with the remembered login).
    QLineEdit *userNameBox() const { return m_sheet.userName; }
    QLineEdit *passwordBox() const { return m_sheet.password; }
    QCheckBox *rememberBox() const { return m_sheet.remember; }
    QComboBox *serverList() const { return m_sheet.servers; }
    // "RECUPERAR SENHA", which the account pages answer.
    QPushButton *recoveryButton() const { return m_sheet.recovery; }

    // The login button (and Enter in the password box).
    void LoginClick();

    // LoginView
    QString userNameText() const override;
    QString passwordText() const override;
    bool savedUserInUse() const override;
    bool rememberLogin() const override;
    void storeRememberedLogin(bool remember, const QString &user, const QString &digest) override;
    void ActiveControlNil() override;
    void SetParametros(const TParametros &parametros) override;
    void setValidaLogin(const QString &text) override;
    void pictureListsChanged(const LoginPictureLists &lists) override;
    void goToCentral() override;
    void makeScrollBoxCentrais() override;
    void startCentralSearch() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool loginBoxKey(QLineEdit *box, QKeyEvent *event);

    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    RunState &m_state;
    Session &m_session;
    PictureLists &m_pictures;
    LoginSheet m_sheet;
    std::unique_ptr<AccountLogin> m_login;
};
