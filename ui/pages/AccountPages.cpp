/*
 * Builds the registration and update sheets from PageBuilder rows, collecting every line edit by
 * object name into one map that CadastroPage receives together with the buttons it handles.
 * AccountPages keeps the back buttons as navigation and hooks both exit buttons to closing the
 * host window. It also creates an AccountRegistration over the SOAP client, with itself as the
 * AccountView that receives the results. Postal-code lookups go through a shared HttpClient with a
 * five-second timeout, and the recovery button opens TfrmRecuperarSenha, whose request goes to the
 * registration object.
 */
#include "ui/pages/AccountPages.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/ServerRegion.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/account/AccountRegistration.h"
#include "pages/frame/MainPages.h"
#include "ui/main/PageHost.h"
#include "ui/pages/CadastroPage.h"
#include "ui/pages/PageBuilder.h"
#include "ui/pages/TfrmRecuperarSenha.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// Every box of the form by its name.
void addBoxes(QHash<QString, QLineEdit *> &boxes, const QList<QLineEdit *> &made)
{
    // Boxes are keyed by objectName, and QHash::insert replaces any earlier box with the same
    // name.
    for (QLineEdit *box : made)
        boxes.insert(box->objectName(), box);
}

// The registration page's controls that the account pages use themselves.
struct CadastroSheet
{
    QPushButton *voltar;
    QPushButton *cadastrar;
    QPushButton *sair;
};

CadastroSheet buildCadastroSheet(QWidget *p, QHash<QString, QLineEdit *> &allBoxes)
{
    background(p, u"imgFundoCadastro"_s);
    // The first column, at x 40, holds the identity and login boxes. Their order is relied on
    // below: index 2 is the password and index 3 its confirmation.
    const QList<QLineEdit *> boxes =
        formRows(p,
                 {{u"lblNome"_s, LB_NOME, u"EditCadastroNome"_s},
                  {u"lblUsuario"_s, LB_USUARIO, u"EditCadastroUsuario"_s},
                  {u"lblSenha"_s, LB_SENHA, u"EditCadastroSenha"_s},
                  {u"lblConfirmarSenha"_s, LB_CONFIRMAR_SENHA, u"EditCadastroSenhaConfirma"_s},
                  {u"lblEmail"_s, LB_EMAIL, u"EditCadastroEmail"_s}},
                 40, 40);
    addBoxes(allBoxes, boxes);
    // The second column, at x 500, holds the address. Rows with an empty label name and text give
    // the second and third address lines.
    addBoxes(allBoxes, formRows(p,
                                {{u"lblCep"_s, LB_CEP, u"EditCadastroEndCep"_s},
                                 {u"lblEndereco"_s, LB_ENDERECO, u"EditCadastroAddress1"_s},
                                 {{}, {}, u"EditCadastroAddress2"_s},
                                 {{}, {}, u"EditCadastroAddress3"_s},
                                 {u"lblCidade"_s, LB_CIDADE, u"EditCadastroEndCidade"_s},
                                 {u"lblUF"_s, LB_UF, u"EditCadastroEndUF"_s},
                                 {u"lblPais"_s, LB_PAIS, u"EditCadastroEndPais"_s}},
                                500, 40));
    // The password and its confirmation.
    for (QLineEdit *box : {boxes[2], boxes[3]})
        box->setEchoMode(QLineEdit::Password);
    const auto buttons = buttonRow(p, {{u"btnCadastroVoltar"_s, BT_VOLTAR},
                                       {u"btnCadastroCadastrar"_s, BT_CADASTRAR},
                                       {u"btnCadastroSair"_s, BT_SAIR}});
    // The buttons come back in the order given: back, register, exit.
    return {buttons[0], buttons[1], buttons[2]};
}

// The update page's controls that the account pages use themselves.
struct AtualizacaoSheet
{
    QFrame *information;
    QPushButton *search;
    QPushButton *voltar;
    QPushButton *update;
    QPushButton *sair;
};

AtualizacaoSheet buildAtualizacaoSheet(QWidget *p, QHash<QString, QLineEdit *> &allBoxes)
{
    const QList<QLineEdit *> login =
        formRows(p,
                 {{u"lblAtualizacaoUsuarioBusca"_s, LB_USUARIO, u"EditAtualizacaoUsuarioBusca"_s},
                  {u"lblAtualizacaoSenhaBusca"_s, LB_SENHA, u"EditAtualizacaoSenhaBusca"_s}},
                 40, 40);
    // The last of the two login boxes is the password.
    login.last()->setEchoMode(QLineEdit::Password);
    addBoxes(allBoxes, login);
    QPushButton *search =
        button(p, u"btnAtualizacaoBuscarUsuario"_s, BT_PROCURAR_USUARIO, 200, 130, 260, 34);
    auto *panel = named(new QFrame(p), u"pnlAtualizacaoInformacoes"_s);
    // The information form is laid out inside this panel, at 10,10 relative to it, so hiding the
    // panel hides all of its boxes.
    panel->setGeometry(480, 10, 520, 460);
    addBoxes(allBoxes,
             formRows(panel,
                      {{u"lblAtualizacaoNome"_s, LB_NOME, u"EditAtualizacaoNome"_s},
                       {u"lblAtualizacaoEmail"_s, LB_EMAIL, u"EditAtualizacaoEmail"_s},
                       {u"lblAtualizacaoCEP"_s, LB_CEP, u"editAtualizacaoCEP"_s},
                       {u"lblAtualizacaoAddress"_s, LB_ENDERECO, u"editAtualizacaoAddress1"_s},
                       {{}, {}, u"editAtualizacaoAddress2"_s},
                       {{}, {}, u"editAtualizacaoAddress3"_s},
                       {u"lblAtualizacaoCidade"_s, LB_CIDADE, u"editAtualizacaoCidade"_s},
                       {u"lblAtualizacaoUF"_s, LB_UF, u"editAtualizacaoUF"_s},
                       {u"lblAtualizacaoPais"_s, LB_PAIS, u"editAtualizacaoPais"_s}},
                      10, 10));
    const auto buttons = buttonRow(p, {{u"btnAtualizacaoVoltar"_s, BT_VOLTAR},
                                       {u"btnAtualizacaoAtualizar"_s, BT_ATU_CADASTRO},
                                       {u"btnAtualizacaoSair"_s, BT_SAIR}});
    return {panel, search, buttons[0], buttons[1], buttons[2]};
}

} // namespace

AccountPages::Settings AccountPages::Settings::of(const RunState &state)
{
    // The postal-code address is held as a string in the settings and becomes a QUrl here.
    return {state.settings.sistema, state.settings.lang, QUrl(state.settings.servers.postalCode)};
}

AccountPages::AccountPages(QWidget &cadastroSheet, QWidget &updateSheet, PageHost &host,
                           UserInteraction &ui, QAbstractButton &recovery, Session &session,
                           SoapClient &HTTPRIO1, Settings settings)
    : QObject(&host.widget()), m_host(host), m_session(session),
      m_postalHttp(std::make_shared<HttpClient>(std::chrono::milliseconds(postalCodeTimeoutMs)))
{
    CadastroPage::Controls controls;
    // Both sheets fill the same controls.boxes map, so CadastroPage finds the boxes of either form
    // by name.
    const CadastroSheet cadastro = buildCadastroSheet(&cadastroSheet, controls.boxes);
    const AtualizacaoSheet update = buildAtualizacaoSheet(&updateSheet, controls.boxes);
    m_update.information = update.information;
    m_update.updateButton = update.update;
    // Only the back buttons are navigation, and each one asks the flow to go back to the login.
    m_navigation = {{cadastro.voltar, NavigationAction::BackToLogin}};
    m_update.buttons = {{update.voltar, NavigationAction::BackToLogin}};
    controls.cadastrar = cadastro.cadastrar;
    controls.buscar = update.search;
    controls.atualizar = update.update;
    controls.information = update.information;
    // "SAIR" leaves the program, through the same protection as closing the window.
    for (QPushButton *sair : {cadastro.sair, update.sair})
        connect(sair, &QPushButton::clicked, &host.widget(), &QWidget::close);
    AccountRegistrationServices services{
        .HTTPRIO1 = HTTPRIO1,
        .ui = ui,
        .software_type = settings.software_type,
        .language = settings.language,
        .newDatabase = [&session, language = settings.language]() -> TBancoDados * {
            SessionDefaults defaults;
            defaults.loggedInUserId = session.login.Id_Usuario;
            defaults.language = language;
            return &session.newDatabase(defaults);
        }};
    // *this is passed as the AccountView, so the registration's results come back through
    // setLoginUser, setLoginPassword and Home.
    m_account = std::make_unique<AccountRegistration>(std::move(services), *this);

    CadastroPage::Services pageServices{
        *m_account,
        PostalCodeLookup([http = m_postalHttp](const QUrl &url) { return http->get(url); },
                         settings.postalCodeService),
        host};
    m_page = new CadastroPage(&host.widget(), std::move(controls), std::move(pageServices));
    connect(&recovery, &QAbstractButton::clicked, this, &AccountPages::RecuperarSenhaClick);
    // Going back to the login leaves both forms without their marks of wrong boxes.
    for (QPushButton *back : {cadastro.voltar, update.voltar}) {
        // With the page as context, the connection ends when the page is destroyed.
        connect(back, &QPushButton::clicked, m_page, [page = m_page] {
            page->SetColorCadastroWhite();
            page->SetColorAtualizacaoWhite();
        });
    }
}

AccountPages::~AccountPages() = default;

void AccountPages::UpdatePage::entered()
{
    information->hide();
    updateButton->hide();
}

void AccountPages::RecuperarSenhaClick()
{
    // The request lambda uses m_account, which outlives the dialog because exec() blocks until the
    // dialog closes.
    TfrmRecuperarSenha dialog(
        [this](const QString &email) { return m_account->RecuperarSenha(email); },
        &m_host.widget());
    dialog.exec();
}

void AccountPages::setLoginUser(const QString &text)
{
    // The chosen login goes out as a session signal rather than into any box directly.
    emit m_session.changes.loginUserChosen(text);
}

void AccountPages::setLoginPassword(const QString &text)
{
    emit m_session.changes.loginPasswordChosen(text);
}

void AccountPages::Home()
{
    // Home always returns to the login sheet.
    m_host.showPage(MainPages::TabSheetLogin);
}
