#pragma once

#include "pages/account/AccountView.h"
#include "ui/main/Page.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class AccountRegistration;
class CadastroPage;
class HttpClient;
class PageHost;
class QAbstractButton;
class Session;
class SoapClient;
class TBancoDados;
class UserInteraction;
struct RunState;

// The account operations of the main window: builds them over the account service and
// wires the registration page, the update page, their back buttons and the recovery
// dialog. Lives as long as the window (it is the window's child).
class AccountPages : public QObject, public AccountView, public Page
{
    Q_OBJECT
public:
    // The brand, the language and the postal-code service of section "SERVERS" of
    // Sistema.ncs.
    struct Settings
    {
        QString software_type;
        int language = 0;
        QUrl postalCodeService; // base address of the postal-code lookup

        static Settings of(const RunState &state);
    };

    // How long leaving a postal-code box may wait for the lookup.
    static constexpr int postalCodeTimeoutMs = 5000;

    // Builds the registration page on its sheet and the update page on its own.
    // A registration tells the session the new account's login, for the login page's
    // boxes, and replaces the session's account database by a new one. `recovery` (the
    // login page's "RECUPERAR SENHA") opens the recovery dialog.
    AccountPages(QWidget &cadastroSheet, QWidget &updateSheet, PageHost &host, UserInteraction &ui,
                 QAbstractButton &recovery, Session &session, SoapClient &HTTPRIO1,
                 Settings settings);
    ~AccountPages() override;

    // Page: the registration page.
    void entered() override {}
    std::vector<NavigationButton> navigation() const override { return m_navigation; }
    // The update page.
    Page &updatePage() { return m_update; }

    AccountRegistration &account() const { return *m_account; }
    CadastroPage &page() const { return *m_page; }

    // Opens the recovery dialog modally and returns when it has closed.
    void RecuperarSenhaClick();

    // AccountView
    void setLoginUser(const QString &text) override;
    void setLoginPassword(const QString &text) override;
    void Home() override;

private:
    // The update page starts without the account's information and its button.
    class UpdatePage : public Page
    {
    public:
        void entered() override;
        std::vector<NavigationButton> navigation() const override { return buttons; }
        QWidget *information = nullptr;
        QWidget *updateButton = nullptr;
        std::vector<NavigationButton> buttons;
    };

    PageHost &m_host;
    std::vector<NavigationButton> m_navigation;
    Session &m_session;
    UpdatePage m_update;
    std::shared_ptr<HttpClient> m_postalHttp;
    std::unique_ptr<AccountRegistration> m_account;
    CadastroPage *m_page = nullptr;
};
