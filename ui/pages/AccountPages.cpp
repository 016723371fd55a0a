#include "ui/pages/AccountPages.h"

#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/Login.h"
#include "cloud/ServerRegion.h"
#include "cloud/account/AccountRegistration.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/CadastroPage.h"
#include "ui/pages/TfrmRecuperarSenha.h"

#include <QLineEdit>

AccountPages::AccountPages(TMainEstrutura &window, Settings settings)
    : QObject(&window), m_window(window),
      m_postalHttp(std::make_shared<HttpClient>(std::chrono::milliseconds(postalCodeTimeoutMs)))
{
    AccountRegistrationServices services;
    services.HTTPRIO1 = settings.HTTPRIO1;
    services.ui = &window;
    services.software_type = settings.software_type;
    services.language = settings.language;
    services.newDatabase = std::move(settings.newDatabase);
    services.setLoginUser = [&window](const QString &text) { window.EditUsuario->setText(text); };
    services.setLoginPassword = [&window](const QString &text) { window.EditSenha->setText(text); };
    services.Home = [&window] { window.flow().goToLogin(); };
    m_account = std::make_unique<AccountRegistration>(std::move(services));

    CadastroPage::Services pageServices;
    pageServices.account = m_account.get();
    pageServices.postalCodes =
        PostalCodeLookup([http = m_postalHttp](const QUrl &url) { return http->get(url); },
                         settings.postalCodeService);
    pageServices.ActiveControlNil = [&window] { window.ActiveControlNil(); };
    pageServices.openRecoveryDialog = [this] { RecuperarSenhaClick(); };
    m_page = new CadastroPage(&window, std::move(pageServices));

    window.resetFormColours = [page = m_page] {
        page->SetColorCadastroWhite();
        page->SetColorAtualizacaoWhite();
    };
}

AccountPages::~AccountPages() = default;

void AccountPages::RecuperarSenhaClick()
{
    TfrmRecuperarSenha dialog(
        [this](const QString &email) { return m_account->RecuperarSenha(email); }, &m_window);
    dialog.exec();
}

AccountPages *connectMainWindowAccountPages(TMainEstrutura &window, const RunState &state,
                                            SoapClient &HTTPRIO1, AccountLogin *login)
{
    AccountPages::Settings settings;
    settings.HTTPRIO1 = &HTTPRIO1;
    settings.software_type = state.settings.sistema;
    settings.language = state.settings.lang;
    settings.postalCodeService = QUrl(readServerBases().postalCode);
    if (login) {
        settings.newDatabase = [login] {
            login->deletAllOldItens();
            return login->current_bancodados();
        };
    }
    return new AccountPages(window, std::move(settings));
}
