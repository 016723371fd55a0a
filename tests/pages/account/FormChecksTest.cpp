/*
 * Tests the account forms' checks directly, with no service behind them. SetUp sets each message
 * text to its own key, so `errorText` reads as a title followed by one "* KEY" line per failed
 * check, joined by carriage returns; TearDown clears the texts again. `checkRegistration` and
 * `checkUpdate` return a `FormCheck` holding that text, a `failed` flag and the `wrong` set of
 * boxes to mark. The cases run an empty form, single changes to `goodForm`, the update form, and
 * the helpers `joinedAddress` and `wrongOnExit`.
 */
#include "RegistrationFixture.h"

#include "app/Messages.h"
#include "pages/account/AccountForms.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FormChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each message's text becomes its key, so the expected strings below are written as key
        // names. ClearMessages in TearDown removes them again so that later suites do not see key
        // names.
        for (const MessageEntry &entry : messageTable())
            *entry.text = QString::fromLatin1(entry.key);
    }
    void TearDown() override { ClearMessages(); }
};

QStringList lines(const FormCheck &check)
{
    // SkipEmptyParts drops the empty part between the title and the first item. For example,
    // "TITLE\r\r* A\r* B\r" splits to ["TITLE", "* A", "* B"], and removing the first entry leaves
    // only the item lines. The case loop calls this only when the check failed, so a title is
    // present.
    QStringList out = check.errorText.split(u'\r', Qt::SkipEmptyParts);
    out.removeFirst(); // the title
    return out;
}

} // namespace

TEST_F(FormChecks, EmptyRegistrationListsEveryCheckInOrderInOneText)
{
    const FormCheck check = checkRegistration({});
    EXPECT_TRUE(check.errorText.startsWith(u"MSG_TITULO_ERRO_USUARIOS\r\r* "_s));
    // The order here is the order in which the checks run. An empty password fails both the empty
    // check and the length check. The empty e-mail is reported as empty, not as invalid, and the
    // empty postal code is reported as invalid.
    EXPECT_EQ(lines(check),
              QStringList({u"* MSG_CAMPO_NOME_VAZIO"_s, u"* MSG_CAMPO_USUARIO_VAZIO"_s,
                           u"* MSG_CAMPO_SENHA_VAZIO"_s, u"* MSG_CAMPO_CONFIRMACAO_SENHA_VAZIO"_s,
                           u"* MSG_LENGTH_SENHA"_s, u"* MSG_CAMPO_EMAIL_VAZIO"_s,
                           u"* MSG_CAMPO_CEP_INVALIDO"_s, u"* MSG_CAMPO_ENDERECO_VAZIO"_s,
                           u"* MSG_CAMPO_CIDADE_VAZIO"_s, u"* MSG_CAMPO_UF_VAZIO"_s,
                           u"* MSG_CAMPO_PAIS_VAZIO"_s}));
    // The count is 12 while there are 11 lines: name, user, two password boxes, e-mail, postal
    // code, three address boxes, city, state and country. The length message marks the same
    // password boxes as the empty checks.
    EXPECT_EQ(check.wrong.size(), 12);
}

TEST_F(FormChecks, RegistrationCasesReportTheirMessagesAndBoxes)
{
    struct Case
    {
        const char *what;
        void (*change)(RegistrationForm &);
        QStringList messages;
        QSet<FormBox> boxes;
    };
    // Notable rules: six blanks count as an empty password and still fail the length check;
    // passwords that differ only by outer blanks match; the address needs text in only one of its
    // three boxes.
    const QList<Case> cases = {
        {"five-character password",
         [](RegistrationForm &f) { f.senha = f.senhaConfirma = u"abcde"_s; },
         {u"* MSG_LENGTH_SENHA"_s},
         {FormBox::Senha, FormBox::SenhaConfirma}},
        {"six blanks as password",
         [](RegistrationForm &f) { f.senha = f.senhaConfirma = u"      "_s; },
         {u"* MSG_CAMPO_SENHA_VAZIO"_s, u"* MSG_CAMPO_CONFIRMACAO_SENHA_VAZIO"_s,
          u"* MSG_LENGTH_SENHA"_s},
         {FormBox::Senha, FormBox::SenhaConfirma}},
        {"passwords differ only by outer blanks",
         [](RegistrationForm &f) { f.senhaConfirma = u" segredo1 "_s; },
         {},
         {}},
        {"different passwords",
         [](RegistrationForm &f) { f.senhaConfirma = u"segredo2"_s; },
         {u"* MSG_CAMPO_SENHAS_DIFERENTES"_s},
         {FormBox::Senha, FormBox::SenhaConfirma}},
        {"invalid e-mail",
         [](RegistrationForm &f) { f.email = u"maria@@example"_s; },
         {u"* MSG_CAMPO_EMAIL_INVALIDO"_s},
         {FormBox::Email}},
        {"blank user name",
         [](RegistrationForm &f) { f.usuario = u"   "_s; },
         {u"* MSG_CAMPO_USUARIO_VAZIO"_s},
         {FormBox::Usuario}},
        {"address in the third box only",
         [](RegistrationForm &f) { f.address1 = f.address2 = u"  "_s; },
         {},
         {}},
        {"no address",
         [](RegistrationForm &f) { f.address1 = f.address2 = f.address3 = u" "_s; },
         {u"* MSG_CAMPO_ENDERECO_VAZIO"_s},
         {FormBox::Address1, FormBox::Address2, FormBox::Address3}},
    };
    for (const Case &c : cases) {
        RegistrationForm form = goodForm(u"maria"_s);
        c.change(form);
        const FormCheck check = checkRegistration(form);
        // `failed` must be set exactly when messages are expected, so the cases with no messages
        // must pass.
        EXPECT_EQ(check.failed, !c.messages.isEmpty()) << c.what;
        if (check.failed) {
            EXPECT_EQ(lines(check), c.messages) << c.what;
        }
        // `wrong` is compared on passing forms too, so a form that passes must mark no box.
        EXPECT_EQ(check.wrong, c.boxes) << c.what;
    }
}

TEST_F(FormChecks, UpdateChecksStartAtTheNameAndSkipTheAccountBoxes)
{
    // A default form with only a malformed e-mail: the list starts at the name, has no user or
    // password lines, and a non-empty bad e-mail is reported as invalid rather than empty.
    UpdateForm form;
    form.email = u"bad"_s;
    const FormCheck check = checkUpdate(form);
    EXPECT_EQ(lines(check),
              QStringList({u"* MSG_CAMPO_NOME_VAZIO"_s, u"* MSG_CAMPO_EMAIL_INVALIDO"_s,
                           u"* MSG_CAMPO_CEP_INVALIDO"_s, u"* MSG_CAMPO_ENDERECO_VAZIO"_s,
                           u"* MSG_CAMPO_CIDADE_VAZIO"_s, u"* MSG_CAMPO_UF_VAZIO"_s,
                           u"* MSG_CAMPO_PAIS_VAZIO"_s}));
}

TEST_F(FormChecks, JoinedAddressAndLeavingABox)
{
    // Each part is trimmed and the parts are joined with single spaces, and an empty middle part
    // is kept. So " Rua A ", "" and " 10 " give "Rua A" + " " + "" + " " + "10" = "Rua A  10".
    // All-blank parts give an empty result.
    EXPECT_EQ(joinedAddress(u" Rua A "_s, u""_s, u" 10 "_s), u"Rua A  10"_s);
    EXPECT_EQ(joinedAddress(u" "_s, u"  "_s, u""_s), QString());

    // A plain box is wrong only when it is blank after trimming. An e-mail box is wrong when it is
    // empty or has no "@". Trailing blanks around a valid address are accepted.
    EXPECT_TRUE(wrongOnExit(BoxKind::Plain, u"   "_s));
    EXPECT_FALSE(wrongOnExit(BoxKind::Plain, u" x "_s));
    EXPECT_TRUE(wrongOnExit(BoxKind::Email, QString()));
    EXPECT_TRUE(wrongOnExit(BoxKind::Email, u"no-at-sign.com"_s));
    EXPECT_FALSE(wrongOnExit(BoxKind::Email, u"a@b.com "_s));
}
