/*
 * Tests `CadastrarUsuario` end to end against the simulator. A good form stores the account with
 * the family of its software type, fills the login page, goes home, and can then log in. A form
 * that fails locally, or whose user name exists, stops before any upload, and a failure at any
 * service step shows only the sync error. The assertions read what was sent from the simulator's
 * log and what was shown from the recorded messages, named by their keys.
 */
#include "RegistrationFixture.h"

#include "model/AccountRecords.h"
#include "model/Session.h"
#include "pages/login/LoginWorkflow.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {

// Produces the lowercase hex MD5 of the UTF-8 text, which is the form the new account's password
// is expected to be stored in.
QString md5Lower(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

std::string str(const QString &s)
{
    return s.toStdString();
}

} // namespace

// A new account is stored with the brand's family and logs in under that brand.
TEST_F(RegistrationFixture, NewAccountIsStoredAndLogsInUnderItsBrand)
{
    // Software type "0" must store family 2, and type "1" must store family 3. The user name
    // changes each round, so the second registration does not find the first.
    for (const auto &[softwareType, family] : {std::pair{u"0"_s, 2}, std::pair{u"1"_s, 3}}) {
        const QString name = u"maria"_s + softwareType;
        ui.messages.clear();
        homeCalls = 0;
        const AccountOutcome outcome = make(softwareType).CadastrarUsuario(goodForm(name));
        ASSERT_TRUE(outcome.done) << str(messageTexts(ui).join(u'|'));
        EXPECT_TRUE(ui.messages.isEmpty());

        const auto ids = callsOf(u"get_usuario_id"_s);
        // The last two id lookups try the plain password first and then its lowercase MD5.
        ASSERT_GE(ids.size(), 2u);
        EXPECT_EQ(ids[ids.size() - 2]["senha"], "segredo1");
        EXPECT_EQ(ids.back()["senha"], str(md5Lower(u"segredo1"_s)));
        const auto stored = callsOf(u"sync_user_client"_s).back();
        EXPECT_EQ(stored["nome"], str(name));
        EXPECT_EQ(stored["senha"], str(md5Lower(u"segredo1"_s)));
        // The stored values are trimmed, and the three address parts are joined with single
        // spaces.
        EXPECT_EQ(stored["nomecadastro"], "Maria Souza");
        EXPECT_EQ(stored["email"], "maria@example.com");
        EXPECT_EQ(stored["logradouro"], "Avenida Paulista Bela Vista 1000 ap 5");
        EXPECT_EQ(stored["cep"], "01310-100");
        EXPECT_EQ(stored["telefone1"], "");
        EXPECT_EQ(stored["cliente"], std::to_string(family));
        EXPECT_EQ(stored["opc"], "1");
        EXPECT_EQ(stored["def_lang"], "1");
        // On success the login page gets the user name and the typed password, not the digest.
        // Home is called once, and the database is replaced once.
        EXPECT_EQ(loginUser, name);
        EXPECT_EQ(loginPassword, u"segredo1"_s);
        EXPECT_EQ(homeCalls, 1);
        EXPECT_EQ(newDatabases, 1);
        newDatabases = 0;

        // Logging in afresh under the same software type shows that the stored family fits the
        // brand.
        Session session;
        LoginServices services{.HTTPRIO1 = *client, .ui = ui};
        services.software_type = softwareType;
        CredentialsLoginView view(name, u"segredo1"_s);
        AccountLogin login(services, view, session);
        EXPECT_EQ(login.send_login(), LoginResult::LoggedIn) << str(messageTexts(ui).join(u'|'));
    }
}

TEST_F(RegistrationFixture, ExistingUserNameIsRefusedInTheCollectedBox)
{
    // " kivo " is trimmed (see the logged "kivo") and matches a demo account. Its short password
    // also fails, so both items come in one text, the password first, and three boxes are marked.
    RegistrationForm form = goodForm(u" kivo "_s);
    form.senha = form.senhaConfirma = u"abcde"_s;
    const AccountOutcome outcome = make().CadastrarUsuario(form);
    EXPECT_FALSE(outcome.done);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui.messages[0].text, u"MSG_TITULO_ERRO_USUARIOS\r\r* MSG_LENGTH_SENHA\r"
                                   u"* MSG_USUARIO_EXISTENTE\r"_s);
    EXPECT_EQ(outcome.wrong,
              QSet<FormBox>({FormBox::Senha, FormBox::SenhaConfirma, FormBox::Usuario}));
    EXPECT_EQ(callsOf(u"get_tabela_usuarios_por_usuario"_s).at(0)["usuario"], "kivo");
    // Only the name lookup ran. The local failure did not skip it, and nothing further was called.
    EXPECT_EQ(operations(), QStringList({u"get_tabela_usuarios_por_usuario"_s}));
    EXPECT_EQ(homeCalls, 0);
    EXPECT_EQ(newDatabases, 0); // the account database in use stays
}

TEST_F(RegistrationFixture, InvalidEmailStopsBeforeAnyAccountCall)
{
    RegistrationForm form = goodForm(u"maria"_s);
    // An e-mail with no "@" fails locally, so the account is never stored.
    form.email = u"maria.example.com"_s;
    const AccountOutcome outcome = make().CadastrarUsuario(form);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(messageTexts(ui),
              QStringList({u"MSG_TITULO_ERRO_USUARIOS\r\r* MSG_CAMPO_EMAIL_INVALIDO\r"_s}));
    EXPECT_EQ(outcome.wrong, QSet<FormBox>({FormBox::Email}));
    EXPECT_TRUE(callsOf(u"sync_user_client"_s).empty());
}

TEST_F(RegistrationFixture, ServiceFailuresShowTheSyncErrorOnly)
{
    // Each fault hits a different step: the name lookup, the id lookup or the store. Every one of
    // them ends with the single sync error and no call of Home.
    for (const QString &fault :
         {u"get_tabela_usuarios_por_usuario=http-500:1"_s, u"get_usuario_id=soap-fault:1"_s,
          u"sync_user_client=malformed:1"_s}) {
        ui.messages.clear();
        addFault(fault);
        const AccountOutcome outcome = make().CadastrarUsuario(goodForm(u"maria"_s));
        EXPECT_FALSE(outcome.done) << str(fault);
        EXPECT_EQ(messageTexts(ui), QStringList({u"SISTEMA_MENSAGEM_ERRO_SYNC"_s})) << str(fault);
        EXPECT_EQ(homeCalls, 0) << str(fault);
    }
}

// The service finds the name only with the password (its name check lags, or the
// account was made meanwhile): the account exists and nothing is uploaded.
TEST_F(RegistrationFixture, AccountFoundByItsPasswordIsNotRegisteredAgain)
{
    // The name lookup finds nothing, yet the id lookup with kivo's real password finds the
    // account. The plain MSG_USUARIO_EXISTENTE is shown, without the form title, and nothing is
    // stored.
    addFault(u"get_tabela_usuarios_por_usuario=zero"_s);
    RegistrationForm form = goodForm(u"kivo"_s);
    form.senha = form.senhaConfirma = u"kivo1234"_s;
    EXPECT_FALSE(make().CadastrarUsuario(form).done);
    EXPECT_EQ(messageTexts(ui), QStringList({u"MSG_USUARIO_EXISTENTE"_s}));
    EXPECT_TRUE(callsOf(u"sync_user_client"_s).empty());
}
