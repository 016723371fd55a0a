/*
 * Tests `BuscarUsuario`, `AtualizarUsuario` and `RecuperarSenha` on the seeded demo accounts. The
 * search trims the user and password, tries the uppercase MD5 and then the plain password, and
 * refuses an account whose family the software type does not accept. The update refuses an e-mail
 * owned by another account and otherwise sends the edited fields. Recovery sends one request per
 * account that shares the e-mail. `formFrom` turns found data into an UpdateForm, so each update
 * starts from the stored row.
 */
#include "RegistrationFixture.h"

#include "model/AccountRecords.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace {

std::string str(const QString &s)
{
    return s.toStdString();
}

// The whole stored street line goes into `address1`, and the other two boxes stay empty.
UpdateForm formFrom(const UpdateData &data)
{
    UpdateForm form;
    form.nome = data.nomecadastro;
    form.email = data.email;
    form.cep = data.cep;
    form.address1 = data.logradouro;
    form.cidade = data.cidade;
    form.uf = data.uf;
    form.pais = data.pais;
    return form;
}

} // namespace

TEST_F(RegistrationFixture, SearchAppliesTheBrandRule)
{
    struct Case
    {
        QString softwareType;
        QString user, password;
        bool found;
    };
    // kivo has family 2, celora 3, demo 1.
    const QList<Case> cases = {
        {u"0"_s, u"kivo"_s, u"kivo1234"_s, true},      {u"1"_s, u"kivo"_s, u"kivo1234"_s, false},
        {u"0"_s, u"celora"_s, u"celora1234"_s, false}, {u"1"_s, u"celora"_s, u"celora1234"_s, true},
        {u"0"_s, u"demo"_s, u"demo1234"_s, true},      {u"1"_s, u"demo"_s, u"demo1234"_s, true},
        {u"7"_s, u"celora"_s, u"celora1234"_s, true},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        // Blanks are added around the user and the password to show that both are trimmed before
        // the search.
        const auto data = make(c.softwareType).BuscarUsuario(u" "_s + c.user, c.password + u" "_s);
        const std::string what = str(c.softwareType + u' ' + c.user);
        EXPECT_EQ(data.has_value(), c.found) << what;
        if (c.found) {
            EXPECT_TRUE(ui.messages.isEmpty()) << what;
            // A found account is kept as the workflow's transferred user, under the trimmed name.
            EXPECT_EQ(account->objUsuarioTransfer()->nome, c.user) << what;
        } else {
            // A refused account shows only the different-system message.
            EXPECT_EQ(messageTexts(ui), QStringList({u"SISTEMA_MENSAGEM_ERRO_SIST_DIFERENTE"_s}))
                << what;
        }
    }
}

TEST_F(RegistrationFixture, SearchTriesTheUpperCaseDigestThenThePlainPassword)
{
    // legado's password is stored as typed: the digest misses, the plain one finds it.
    const auto data = make().BuscarUsuario(u"legado"_s, u" legado1234 "_s);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->nomecadastro, u"Conta Legada"_s);
    EXPECT_EQ(data->logradouro, u"Rua das Flores"_s);
    const auto ids = callsOf(u"get_usuario_id"_s);
    ASSERT_EQ(ids.size(), 2u);
    // The first try sends the uppercase hex MD5, whereas registration stores the lowercase one.
    // The second try sends the trimmed plain text.
    EXPECT_EQ(ids[0]["senha"], QCryptographicHash::hash("legado1234", QCryptographicHash::Md5)
                                   .toHex()
                                   .toUpper()
                                   .toStdString());
    EXPECT_EQ(ids[1]["senha"], "legado1234");

    ui.messages.clear();
    // With a wrong password both tries miss, and one invalid-user message is shown.
    EXPECT_FALSE(account->BuscarUsuario(u"legado"_s, u"wrong"_s).has_value());
    EXPECT_EQ(messageTexts(ui), QStringList({u"MSG_USUARIO_SENHA_INVALIDO"_s}));

    // Nothing to search for: no call, no message.
    ui.messages.clear();
    // A blank password makes no request and shows no message.
    const qsizetype before = operations().size();
    EXPECT_FALSE(account->BuscarUsuario(u"legado"_s, u"   "_s).has_value());
    EXPECT_EQ(operations().size(), before);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(RegistrationFixture, UpdateRefusesAnotherAccountsEmailAndKeepsOnesOwn)
{
    AccountRegistration &flow = make();
    const auto data = flow.BuscarUsuario(u"kivo"_s, u"kivo1234"_s);
    ASSERT_TRUE(data.has_value());

    UpdateForm form = formFrom(*data);
    // This address belongs to celora's account, so the update is refused before it is sent and
    // only the e-mail box is marked.
    form.email = u"celora@celora.example"_s;
    AccountOutcome outcome = flow.AtualizarUsuario(form);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(messageTexts(ui),
              QStringList({u"MSG_TITULO_ERRO_USUARIOS\r\r* MSG_EMAIL_EXISTENTE\r"_s}));
    EXPECT_EQ(outcome.wrong, QSet<FormBox>({FormBox::Email}));
    EXPECT_TRUE(callsOf(u"sync_user_client_update"_s).empty());

    ui.messages.clear();
    form = formFrom(*data);
    // The name is trimmed. "Rua Nova", an empty `address2` and "42" join to "Rua Nova  42". The
    // e-mail is unchanged, so the old and new e-mail fields are equal, and opc is "2".
    form.nome = u" Kivo Instalações "_s;
    form.address1 = u"Rua Nova"_s;
    form.address3 = u"42"_s;
    outcome = flow.AtualizarUsuario(form);
    ASSERT_TRUE(outcome.done) << str(messageTexts(ui).join(u'|'));
    const auto sent = callsOf(u"sync_user_client_update"_s);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["login"], "kivo");
    EXPECT_EQ(sent[0]["emailantigo"], "kivo@kivo.example");
    EXPECT_EQ(sent[0]["emailnovo"], "kivo@kivo.example");
    EXPECT_EQ(sent[0]["nomecadastro"], "Kivo Instalações");
    EXPECT_EQ(sent[0]["logradouro"], "Rua Nova  42");
    EXPECT_EQ(sent[0]["opc"], "2");
    EXPECT_EQ(loginUser, u"kivo"_s);
    EXPECT_EQ(homeCalls, 1);

    // The stored row now reads back changed.
    const auto again = flow.BuscarUsuario(u"kivo"_s, u"kivo1234"_s);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->nomecadastro, u"Kivo Instalações"_s);
}

TEST_F(RegistrationFixture, UpdateThatTheServiceDoesNotStoreIsReportedAndStaysOnThePage)
{
    AccountRegistration &flow = make();
    const auto data = flow.BuscarUsuario(u"kivo"_s, u"kivo1234"_s);
    ASSERT_TRUE(data.has_value());
    // Whether the store reports nothing saved or the e-mail lookup fails, the sync error is shown
    // and Home is not called, so the page stays.
    for (const QString &fault :
         {u"sync_user_client_update=zero:1"_s, u"get_tabela_usuarios_por_email=http-500:2"_s}) {
        ui.messages.clear();
        addFault(fault);
        EXPECT_FALSE(flow.AtualizarUsuario(formFrom(*data)).done) << str(fault);
        EXPECT_EQ(messageTexts(ui), QStringList({u"SISTEMA_MENSAGEM_ERRO_SYNC"_s})) << str(fault);
        EXPECT_EQ(homeCalls, 0) << str(fault);
    }
}

TEST_F(RegistrationFixture, RecoveryForASharedEmailSendsOneRequestPerAccount)
{
    // A second account with demo's e-mail.
    RegistrationForm form = goodForm(u"demo2"_s);
    // demo2 is registered under software type "1" with demo's e-mail, so that address now has two
    // accounts.
    form.email = u"demo@kivo.example"_s;
    ASSERT_TRUE(make(u"1"_s).CadastrarUsuario(form).done);

    // The e-mail is trimmed but keeps its case. One request goes out per account, in the order the
    // lookup returned them.
    EXPECT_TRUE(account->RecuperarSenha(u"  DEMO@kivo.example "_s));
    EXPECT_EQ(callsOf(u"get_tabela_usuarios_por_email"_s).back()["email"], "DEMO@kivo.example");
    const auto sent = callsOf(u"send_recovery_email"_s);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["usuario"], "demo");
    EXPECT_EQ(sent[0]["nome"], "Conta de Demonstração");
    EXPECT_EQ(sent[1]["usuario"], "demo2");
    EXPECT_EQ(sent[1]["email"], "demo@kivo.example");
    for (const auto &request : sent) {
        // The client value follows the software type. The flow here was made with type "1" and
        // sends "3", while type "5" below sends "1".
        EXPECT_EQ(request["client"], "3");
        EXPECT_EQ(request["lang"], "1");
    }
}

TEST_F(RegistrationFixture, RecoveryKeepsTheDialogOpenOnEveryFailure)
{
    // The failures run in order. A blank address and one with no "@" are refused without a lookup.
    // An unknown address is looked up and refused. A failing send shows the sync error, so only
    // two lookups run.
    AccountRegistration &flow = make(u"5"_s);
    EXPECT_FALSE(flow.RecuperarSenha(u"   "_s));
    EXPECT_FALSE(flow.RecuperarSenha(u"no-at.example"_s));
    EXPECT_FALSE(flow.RecuperarSenha(u"nobody@example.com"_s));
    addFault(u"send_recovery_email=soap-fault:1"_s);
    EXPECT_FALSE(flow.RecuperarSenha(u"kivo@kivo.example"_s));
    EXPECT_EQ(messageTexts(ui), QStringList({u"MSG_EMAIL_INVALIDO"_s, u"MSG_EMAIL_INVALIDO"_s,
                                             u"MSG_RECUPERAR_SENHA_EMAIL_USUARIO"_s,
                                             u"SISTEMA_MENSAGEM_ERRO_SYNC"_s}));
    for (int i = 0; i < 3; ++i) {
        // The three refusals use an empty but non-null caption and the error icon.
        EXPECT_TRUE(ui.messages[i].caption.isEmpty() && !ui.messages[i].caption.isNull());
        EXPECT_EQ(ui.messages[i].icon, MessageIcon::Error);
    }
    EXPECT_EQ(callsOf(u"get_tabela_usuarios_por_email"_s).size(), 2u);

    // Once the single fault has been used, the same address goes through.
    ASSERT_TRUE(flow.RecuperarSenha(u"kivo@kivo.example"_s));
    EXPECT_EQ(callsOf(u"send_recovery_email"_s).back()["client"], "1");
}
