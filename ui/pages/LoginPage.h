#pragma once

#include "pages/login/LoginWorkflow.h"

#include <QObject>

class CentraisPage;
class QKeyEvent;
class QLineEdit;
class SoapClient;
class TMainEstrutura;
struct RunState;

// The login page of the main window: the login workflow bound to the user-name and
// password boxes (with their key rules), "remember me", the validation label and the
// login button; a login fills the session, the icon picture lists and the centrals page
// and starts the search for the centrals on the LAN.
class LoginPage : public QObject, public LoginView
{
    Q_OBJECT
public:
    LoginPage(TMainEstrutura &window, RunState &state, Session &session, SoapClient &HTTPRIO1,
              CentraisPage &centrais, TraceFunction trace);
    ~LoginPage() override;

    AccountLogin &login() { return *m_login; }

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

    TMainEstrutura &m_window;
    RunState &m_state;
    CentraisPage &m_centrais;
    std::unique_ptr<AccountLogin> m_login;
};
