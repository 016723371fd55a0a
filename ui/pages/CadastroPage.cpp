/*
 * Gives the registration and update forms their per-box behaviour. Each box listed in kBoxRules
 * gets this object as its event filter and an entry in m_boxes naming its page and check kind. A
 * box that feeds a form field also gets a slot in m_cadastro or m_atualizacao. Entering a box
 * clears its error colour, leaving it runs its kind's check or the postal-code lookup, and key
 * presses pass through filters for the user name, the passwords and the search boxes. The three
 * buttons gather the boxes' text into a form, hand it to AccountRegistration, and colour the
 * fields the result reports as wrong.
 */
#include "ui/pages/CadastroPage.h"

#include "pages/account/AccountRegistration.h"
#include "ui/main/PageHost.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Characters the registration's user-name box refuses (the login box's rule).
const QString kRefusedInUserName = u" !#$%¨&*()+=§¬¢¹²³£´çÇ,;:<>~^?/|[]{}ºª°@'`\n"_s;

// Goes with the "wrong" property set to true; kNormalStyle goes with false. setWrong always sets
// the two together.
const QString kWrongStyle = u"QLineEdit { background-color: #FF888B; color: black; }"_s;
const QString kNormalStyle = u"QLineEdit { background-color: white; color: black; }"_s;

// One row of kBoxRules: the box's object name, its page, the kind of check run on leaving, and the
// form field it feeds, if any.
struct BoxRule
{
    const char *name;
    bool cadastro; // on the registration page, otherwise on the update page
    BoxKind kind;
    // nullopt for the update page's two search boxes, which feed no form and so get no slot in
    // m_atualizacao.
    std::optional<FormBox> field;
};

// Every box of both pages with the rule it is checked by when left.
const BoxRule kBoxRules[] = {
    {"EditCadastroNome", true, BoxKind::Plain, FormBox::Nome},
    {"EditCadastroUsuario", true, BoxKind::Plain, FormBox::Usuario},
    {"EditCadastroSenha", true, BoxKind::Plain, FormBox::Senha},
    {"EditCadastroSenhaConfirma", true, BoxKind::Plain, FormBox::SenhaConfirma},
    {"EditCadastroEmail", true, BoxKind::Email, FormBox::Email},
    {"EditCadastroEndCep", true, BoxKind::PostalCode, FormBox::Cep},
    {"EditCadastroAddress1", true, BoxKind::Address, FormBox::Address1},
    {"EditCadastroAddress2", true, BoxKind::Address, FormBox::Address2},
    {"EditCadastroAddress3", true, BoxKind::Address, FormBox::Address3},
    {"EditCadastroEndCidade", true, BoxKind::Plain, FormBox::Cidade},
    {"EditCadastroEndUF", true, BoxKind::Plain, FormBox::UF},
    {"EditCadastroEndPais", true, BoxKind::Plain, FormBox::Pais},
    {"EditAtualizacaoUsuarioBusca", false, BoxKind::Plain, std::nullopt},
    {"EditAtualizacaoSenhaBusca", false, BoxKind::Plain, std::nullopt},
    {"EditAtualizacaoNome", false, BoxKind::Plain, FormBox::Nome},
    {"EditAtualizacaoEmail", false, BoxKind::Email, FormBox::Email},
    {"editAtualizacaoCEP", false, BoxKind::PostalCode, FormBox::Cep},
    {"editAtualizacaoAddress1", false, BoxKind::Address, FormBox::Address1},
    {"editAtualizacaoAddress2", false, BoxKind::Address, FormBox::Address2},
    {"editAtualizacaoAddress3", false, BoxKind::Address, FormBox::Address3},
    {"editAtualizacaoCidade", false, BoxKind::Plain, FormBox::Cidade},
    {"editAtualizacaoUF", false, BoxKind::Plain, FormBox::UF},
    {"editAtualizacaoPais", false, BoxKind::Plain, FormBox::Pais},
};

// Focus that comes and goes with another window (a message box, a dialog) is no
// entering or leaving of the box.
bool windowSwitch(const QFocusEvent *event)
{
    // A true result makes eventFilter ignore the focus change, so a message box raised by a check
    // does not re-run that check when focus comes back.
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

bool isEnter(const QKeyEvent *event)
{
    // Both the main Return key and the keypad Enter count.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// The boxes hash must hold every name in kBoxRules, and all three buttons must be set: the loops
// below use box() and the buttons without checking for null.
CadastroPage::CadastroPage(QObject *parent, Controls controls, Services services)
    : QObject(parent), m_controls(std::move(controls)), m_services(std::move(services))
{
    for (const BoxRule &rule : kBoxRules) {
        QLineEdit *edit = box(rule.name);
        const Page page = rule.cadastro ? Page::Cadastro : Page::Atualizacao;
        // Keyed by the edit pointer, so eventFilter can find the rule for the box that received an
        // event.
        m_boxes.insert(edit, {edit, page, rule.kind});
        if (rule.field)
            (rule.cadastro ? m_cadastro : m_atualizacao).insert(*rule.field, edit);
        edit->installEventFilter(this);
        // Each box starts in the normal colour with "wrong" false.
        setWrong(edit, false);
    }
    for (const char *name :
         {"EditCadastroUsuario", "EditCadastroSenha", "EditCadastroSenhaConfirma"}) {
        // No way around the key filters: no paste from a menu, no text dropped in.
        box(name)->setContextMenuPolicy(Qt::NoContextMenu);
        box(name)->setAcceptDrops(false);
    }
    // Passwords are cut to 31 characters and CEP boxes to 9, which fits a formatted code such as
    // 12345-678.
    box("EditCadastroSenha")->setMaxLength(31);
    box("EditCadastroSenhaConfirma")->setMaxLength(31);
    box("EditCadastroEndCep")->setMaxLength(9);
    box("editAtualizacaoCEP")->setMaxLength(9);
    box("editAtualizacaoCEP")->setPlaceholderText(u"Somente no Brasil"_s);

    // Member-function pointers let one loop enable and connect all three buttons.
    const std::pair<QPushButton *, void (CadastroPage::*)()> buttons[] = {
        {m_controls.cadastrar, &CadastroPage::CadastrarUsuarioClick},
        {m_controls.buscar, &CadastroPage::btnAtualizacaoBuscarUsuarioClick},
        {m_controls.atualizar, &CadastroPage::btnAtualizacaoAtualizarClick},
    };
    for (const auto &[button, slot] : buttons) {
        // The buttons are enabled whatever state the built controls had.
        button->setEnabled(true);
        connect(button, &QPushButton::clicked, this, slot);
    }
}

QLineEdit *CadastroPage::box(const char *name) const
{
    // QHash::value gives nullptr for a name that is not in the hash.
    return m_controls.boxes.value(QLatin1String(name));
}

void CadastroPage::setWrong(QLineEdit *box, bool wrong)
{
    // The property lets isWrong read the state back without parsing the style sheet.
    box->setProperty("wrong", wrong);
    box->setStyleSheet(wrong ? kWrongStyle : kNormalStyle);
}

bool CadastroPage::isWrong(const QLineEdit *box)
{
    return box->property("wrong").toBool();
}

void CadastroPage::SetColorCadastroWhite()
{
    // Only boxes of the registration page are reset; update-page boxes keep their colour.
    for (const Box &b : std::as_const(m_boxes)) {
        if (b.page == Page::Cadastro)
            setWrong(b.edit, false);
    }
}

void CadastroPage::SetColorAtualizacaoWhite()
{
    for (const Box &b : std::as_const(m_boxes)) {
        if (b.page == Page::Atualizacao)
            setWrong(b.edit, false);
    }
}

bool CadastroPage::eventFilter(QObject *watched, QEvent *event)
{
    // Events for anything other than a registered line edit reach the base filter unchanged.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    const auto found = edit ? m_boxes.constFind(edit) : m_boxes.cend();
    if (found == m_boxes.cend())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!windowSwitch(static_cast<QFocusEvent *>(event)))
            boxEntered(*found);
        break;
    case QEvent::FocusOut:
        if (!windowSwitch(static_cast<QFocusEvent *>(event)))
            boxLeft(*found);
        break;
    case QEvent::KeyPress:
        // The key handler's answer decides whether the event is swallowed (true) or reaches the
        // box.
        return keyPressed(edit, static_cast<QKeyEvent *>(event));
    default:
        break;
    }
    // Focus events are never swallowed, so the box keeps its normal focus handling.
    return QObject::eventFilter(watched, event);
}

void CadastroPage::boxEntered(const Box &b)
{
    // A box of any other kind clears only itself.
    if (b.kind != BoxKind::Address) {
        setWrong(b.edit, false);
        return;
    }
    // Entering any address box clears all six address boxes of both pages, because an address
    // check marks all three lines of a page together.
    for (const Box &other : std::as_const(m_boxes)) {
        if (other.kind == BoxKind::Address)
            setWrong(other.edit, false);
    }
}

void CadastroPage::boxLeft(const Box &b)
{
    switch (b.kind) {
    // Leaving a CEP box looks up the code for that box's page.
    case BoxKind::PostalCode:
        lookUpPostalCode(b.page);
        break;
    case BoxKind::Address:
        // Both pages are rechecked, whichever page the box was on.
        checkAddresses(Page::Cadastro);
        checkAddresses(Page::Atualizacao);
        break;
    case BoxKind::Plain:
    case BoxKind::Email:
        // A box only turns red here, never back to normal; boxEntered clears it.
        if (wrongOnExit(b.kind, b.edit->text()))
            setWrong(b.edit, true);
        break;
    }
}

void CadastroPage::checkAddresses(Page page)
{
    const auto &boxes = page == Page::Cadastro ? m_cadastro : m_atualizacao;
    const QList<QLineEdit *> address = {boxes[FormBox::Address1], boxes[FormBox::Address2],
                                        boxes[FormBox::Address3]};
    // As long as the three joined lines give any text, nothing is marked; for example, a page with
    // only the third line filled passes.
    if (!joinedAddress(address[0]->text(), address[1]->text(), address[2]->text()).isEmpty())
        return;
    for (QLineEdit *edit : address)
        setWrong(edit, true);
}

void CadastroPage::lookUpPostalCode(Page page)
{
    const auto &boxes = page == Page::Cadastro ? m_cadastro : m_atualizacao;
    QLineEdit *cep = boxes[FormBox::Cep];
    // A blank or whitespace-only CEP is marked wrong without a lookup.
    if (cep->text().trimmed().isEmpty()) {
        setWrong(cep, true);
        return;
    }
    const auto address = m_services.postalCodes.lookup(cep->text());
    // A failed lookup leaves the address boxes as they were.
    if (!address)
        return;
    // logradouro fills the first address line and bairro the second; Address3 and Pais are left
    // untouched.
    boxes[FormBox::Address1]->setText(address->logradouro);
    boxes[FormBox::Address2]->setText(address->bairro);
    boxes[FormBox::Cidade]->setText(address->cidade);
    boxes[FormBox::UF]->setText(address->uf);
}

bool CadastroPage::keyPressed(QLineEdit *edit, QKeyEvent *event)
{
    const QString name = edit->objectName();
    const bool copyOrPaste =
        event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy);
    // The user-name box swallows copy and paste, Ctrl with Enter or J, and any single typed
    // character found in kRefusedInUserName; every other key reaches the box.
    if (name == "EditCadastroUsuario"_L1) {
        if (copyOrPaste)
            return true;
        // Ctrl+Enter and Ctrl+J type a line feed.
        if (event->modifiers().testFlag(Qt::ControlModifier) &&
            (isEnter(event) || event->key() == Qt::Key_J))
            return true;
        const QString text = event->text();
        // Keys with no text, such as the arrows, are let through.
        return text.size() == 1 && kRefusedInUserName.contains(text.at(0));
    }
    // Password boxes refuse only copy and paste; the constructor has already turned off their
    // context menu and drops.
    if (name == "EditCadastroSenha"_L1 || name == "EditCadastroSenhaConfirma"_L1)
        return copyOrPaste;
    // Enter in the user search box moves focus to the password search box instead of reaching the
    // box.
    if (name == "EditAtualizacaoUsuarioBusca"_L1 && isEnter(event)) {
        box("EditAtualizacaoSenhaBusca")->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Enter in the password search box runs the search just as the search button does.
    if (name == "EditAtualizacaoSenhaBusca"_L1 && isEnter(event)) {
        btnAtualizacaoBuscarUsuarioClick();
        return true;
    }
    return false;
}

void CadastroPage::colour(Page page, const QSet<FormBox> &wrong)
{
    const auto &boxes = page == Page::Cadastro ? m_cadastro : m_atualizacao;
    for (FormBox field : wrong) {
        // value() gives nullptr for a field the page has no box for, such as Usuario on the update
        // page, and that field is skipped.
        if (QLineEdit *edit = boxes.value(field))
            setWrong(edit, true);
    }
}

RegistrationForm CadastroPage::registrationForm() const
{
    // operator[] on a const QHash yields a default value for a missing key, so each field read
    // here must be in m_cadastro; kBoxRules maps all twelve.
    const auto text = [this](FormBox field) { return m_cadastro[field]->text(); };
    RegistrationForm form;
    form.nome = text(FormBox::Nome);
    form.usuario = text(FormBox::Usuario);
    form.senha = text(FormBox::Senha);
    form.senhaConfirma = text(FormBox::SenhaConfirma);
    form.email = text(FormBox::Email);
    form.cep = text(FormBox::Cep);
    form.address1 = text(FormBox::Address1);
    form.address2 = text(FormBox::Address2);
    form.address3 = text(FormBox::Address3);
    form.cidade = text(FormBox::Cidade);
    form.uf = text(FormBox::UF);
    form.pais = text(FormBox::Pais);
    return form;
}

UpdateForm CadastroPage::updateForm() const
{
    // Usuario, Senha and SenhaConfirma are not read: kBoxRules gives the update page no boxes for
    // them.
    const auto text = [this](FormBox field) { return m_atualizacao[field]->text(); };
    UpdateForm form;
    form.nome = text(FormBox::Nome);
    form.email = text(FormBox::Email);
    form.cep = text(FormBox::Cep);
    form.address1 = text(FormBox::Address1);
    form.address2 = text(FormBox::Address2);
    form.address3 = text(FormBox::Address3);
    form.cidade = text(FormBox::Cidade);
    form.uf = text(FormBox::UF);
    form.pais = text(FormBox::Pais);
    return form;
}

void CadastroPage::CadastrarUsuarioClick()
{
    m_services.host.clearFocus();
    // Only the fields in the result's wrong set are coloured; boxes that were already red stay
    // red.
    colour(Page::Cadastro, m_services.account.CadastrarUsuario(registrationForm()).wrong);
}

void CadastroPage::btnAtualizacaoBuscarUsuarioClick()
{
    m_services.host.clearFocus();
    QWidget *panel = m_controls.information;
    QWidget *update = m_controls.atualizar;
    // The data panel is hidden before the search and stays hidden if it finds nothing.
    panel->hide();
    const auto data = m_services.account.BuscarUsuario(box("EditAtualizacaoUsuarioBusca")->text(),
                                                       box("EditAtualizacaoSenhaBusca")->text());
    // With no data, the fields keep whatever text they had.
    if (!data)
        return;
    m_atualizacao[FormBox::Nome]->setText(data->nomecadastro);
    m_atualizacao[FormBox::Cep]->setText(data->cep);
    // The stored address is the three boxes joined: it all comes back in the first one,
    // and the other two are emptied so that sending does not append old text to it.
    m_atualizacao[FormBox::Address1]->setText(data->logradouro);
    m_atualizacao[FormBox::Address2]->clear();
    m_atualizacao[FormBox::Address3]->clear();
    m_atualizacao[FormBox::Email]->setText(data->email);
    m_atualizacao[FormBox::Cidade]->setText(data->cidade);
    m_atualizacao[FormBox::UF]->setText(data->uf);
    m_atualizacao[FormBox::Pais]->setText(data->pais);
    // The panel and the update button appear only after a successful search.
    panel->show();
    update->show();
    // Clears the red from every update-page box, the two search boxes included.
    SetColorAtualizacaoWhite();
}

void CadastroPage::btnAtualizacaoAtualizarClick()
{
    m_services.host.clearFocus();
    // As with registration, only the fields that AtualizarUsuario reports as wrong turn red.
    colour(Page::Atualizacao, m_services.account.AtualizarUsuario(updateForm()).wrong);
}
