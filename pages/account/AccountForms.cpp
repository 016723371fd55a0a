/*
 * Checks the account registration and update forms and gathers every failed check into one
 * FormCheck instead of stopping at the first. Each failed check appends a starred line to the
 * error text, marks its boxes as wrong and sets the failed flag. Both form checks start from the
 * shared title and end with the shared contact checks, so the messages follow the page's order.
 */
#include "pages/account/AccountForms.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"

using namespace Qt::StringLiterals;

void FormCheck::add(const QString &message, std::initializer_list<FormBox> boxes)
{
    // Lines are separated by carriage returns, so two failures give the title, an empty line, then
    // two "* " lines.
    errorText += u"* "_s + message + u'\r';
    for (FormBox box : boxes)
        wrong.insert(box);
    failed = true;
}

bool isBlank(const QString &text)
{
    QString t = text;
    // Spaces are removed before trimming, so " " and "  \t" both count as blank, while any other
    // character makes the text non-blank.
    t.remove(u' ');
    return t.trimmed().isEmpty();
}

QString joinedAddress(const QString &a1, const QString &a2, const QString &a3)
{
    return (a1.trimmed() + u' ' + a2.trimmed() + u' ' + a3.trimmed()).trimmed();
}

namespace {

FormCheck startCheck()
{
    FormCheck check;
    check.errorText = MSG_TITULO_ERRO_USUARIOS + u"\r\r"_s;
    return check;
}

// The checks both pages share, from the e-mail on.
void checkContact(FormCheck &check, const QString &email, const QString &cep, const QString &a1,
                  const QString &a2, const QString &a3, const QString &cidade, const QString &uf,
                  const QString &pais)
{
    // The emptiness and validity checks run independently, so both may add a line for the same
    // e-mail box.
    if (isBlank(email))
        check.add(MSG_CAMPO_EMAIL_VAZIO, {FormBox::Email});
    if (!ValidaEmail(email.trimmed()))
        check.add(MSG_CAMPO_EMAIL_INVALIDO, {FormBox::Email});
    if (isBlank(cep))
        check.add(MSG_CAMPO_CEP_INVALIDO, {FormBox::Cep});
    // The three address boxes are checked as one: they are wrong together, and only when all three
    // are empty after trimming.
    if (joinedAddress(a1, a2, a3).isEmpty())
        check.add(MSG_CAMPO_ENDERECO_VAZIO,
                  {FormBox::Address1, FormBox::Address2, FormBox::Address3});
    if (cidade.trimmed().isEmpty())
        check.add(MSG_CAMPO_CIDADE_VAZIO, {FormBox::Cidade});
    if (uf.trimmed().isEmpty())
        check.add(MSG_CAMPO_UF_VAZIO, {FormBox::UF});
    if (pais.trimmed().isEmpty())
        check.add(MSG_CAMPO_PAIS_VAZIO, {FormBox::Pais});
}

} // namespace

FormCheck checkRegistration(const RegistrationForm &form)
{
    FormCheck check = startCheck();
    if (form.nome.trimmed().isEmpty())
        check.add(MSG_CAMPO_NOME_VAZIO, {FormBox::Nome});
    if (isBlank(form.usuario))
        check.add(MSG_CAMPO_USUARIO_VAZIO, {FormBox::Usuario});
    if (isBlank(form.senha))
        check.add(MSG_CAMPO_SENHA_VAZIO, {FormBox::Senha});
    if (isBlank(form.senhaConfirma))
        check.add(MSG_CAMPO_CONFIRMACAO_SENHA_VAZIO, {FormBox::SenhaConfirma});
    // Comparison and length both use the trimmed password, so "abc12 " has length 5 and fails the
    // six-character minimum even when the confirmation matches.
    if (form.senha.trimmed() != form.senhaConfirma.trimmed())
        check.add(MSG_CAMPO_SENHAS_DIFERENTES, {FormBox::Senha, FormBox::SenhaConfirma});
    if (form.senha.trimmed().size() < 6)
        check.add(MSG_LENGTH_SENHA, {FormBox::Senha, FormBox::SenhaConfirma});
    checkContact(check, form.email, form.cep, form.address1, form.address2, form.address3,
                 form.cidade, form.uf, form.pais);
    return check;
}

FormCheck checkUpdate(const UpdateForm &form)
{
    FormCheck check = startCheck();
    if (form.nome.trimmed().isEmpty())
        check.add(MSG_CAMPO_NOME_VAZIO, {FormBox::Nome});
    checkContact(check, form.email, form.cep, form.address1, form.address2, form.address3,
                 form.cidade, form.uf, form.pais);
    return check;
}

bool wrongOnExit(BoxKind kind, const QString &text)
{
    // Only plain and e-mail boxes are judged here; address and postal-code boxes always answer
    // false.
    switch (kind) {
    case BoxKind::Email:
        return text.trimmed().isEmpty() || !ValidaEmail(text.trimmed());
    case BoxKind::Plain:
        return text.trimmed().isEmpty();
    case BoxKind::Address:
    case BoxKind::PostalCode:
        break;
    }
    return false;
}
