#include "ui/pages/AccountPages.h"

#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/ServerRegion.h"
#include "cloud/account/AccountRegistration.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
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
    Session *session = settings.session;
    services.newDatabase = [session, language = settings.language]() -> TBancoDados * {
        SessionDefaults defaults;
        defaults.loggedInUserId = session->login.Id_Usuario;
        defaults.language = language;
        return &session->newDatabase(defaults);
    };
    services.setLoginUser = [&window](const QString &text) { window.EditUsuario->setText(text); };
    services.setLoginPassword = [&window](const QString &text) { window.EditSenha->setText(text); };
    services.Home = [&window] { window.goToPage(MainPages::TabSheetLogin); };
    m_account = std::make_unique<AccountRegistration>(std::move(services));

    CadastroPage::Services pageServices;
    pageServices.account = m_account.get();
    pageServices.postalCodes =
        PostalCodeLookup([http = m_postalHttp](const QUrl &url) { return http->get(url); },
                         settings.postalCodeService);
    pageServices.ActiveControlNil = [&window] { window.ActiveControlNil(); };
    pageServices.openRecoveryDialog = [this] { RecuperarSenhaClick(); };
    m_page = new CadastroPage(&window, std::move(pageServices));
}

AccountPages::~AccountPages() = default;

void AccountPages::RecuperarSenhaClick()
{
    TfrmRecuperarSenha dialog(
        [this](const QString &email) { return m_account->RecuperarSenha(email); }, &m_window);
    dialog.exec();
}

AccountPages *connectMainWindowAccountPages(TMainEstrutura &window, const RunState &state,
                                            Session &session, SoapClient &HTTPRIO1)
{
    AccountPages::Settings settings;
    settings.HTTPRIO1 = &HTTPRIO1;
    settings.software_type = state.settings.sistema;
    settings.language = state.settings.lang;
    settings.postalCodeService = QUrl(readServerBases().postalCode);
    settings.session = &session;
    return new AccountPages(window, std::move(settings));
}
