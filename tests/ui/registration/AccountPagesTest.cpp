/*
 * Drives the main window's registration, account-update, login and password-recovery pages by
 * focus moves, key events and clicks. It checks the colours, texts, messages and server requests
 * that follow. Every message text is set to its own key, so expectations name messages by key. A
 * loopback server answers postal-code lookups with one fixed São Paulo address, or with 500 while
 * postalDown is set. It answers every SOAP call of the account service with 0 or an empty string
 * and records each operation in soapCalls. The window is made active before a test starts, so
 * focus moves raise the focus-in and focus-out events the pages react to.
 */
#include "ui/pages/AccountPages.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapEnvelope.h"
#include "cloud/SoapTransport.h"
#include "pages/frame/MainPages.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPacer.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/CadastroPage.h"
#include "ui/pages/TfrmRecuperarSenha.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The pixel colour a box shows when marked wrong, compared against shownColour; a box that is not
// wrong reads white.
const QColor kWrong(0xFF, 0x88, 0x8B);

// One key pressed and released on a widget, through its event filters.
void keyClick(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
              const QString &text = {})
{
    // sendEvent delivers synchronously, so the box's event filters and handlers have run when the
    // call returns; the release follows so a full key press is seen.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types a text character by character.
void keyClicks(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // ASCII characters use their upper-case code as the key, as letter keys are reported. Any
        // other character goes as Key_unknown with only its text: 'a' gives Key_A with text "a",
        // and 'ã' gives Key_unknown with text "ã".
        const char16_t u = c.toUpper().unicode();
        const auto key = u < 0x80 ? Qt::Key(u) : Qt::Key_unknown;
        keyClick(widget, key, {}, QString(c));
    }
}

bool waitForActive(QWidget *window)
{
    // Spins the event loop in 20 ms slices for at most two seconds, then reports whether the
    // window became active.
    QElapsedTimer timer;
    timer.start();
    while (!window->isActiveWindow() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return window->isActiveWindow();
}

// The main window with its account pages, against a loopback server that answers the
// postal-code lookup and the account service (every text answer empty, every number 0,
// unless a test says otherwise). Every message text is its key.
class AccountPagesTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        // Each message variable gets its own key as its text, so MSG_EMAIL_INVALIDO shows as
        // "MSG_EMAIL_INVALIDO".
        for (const MessageEntry &entry : messageTable())
            *entry.text = QString::fromLatin1(entry.key);
        state.settings.sistema = u"0"_s;
        open();
    }

    // The pages take the message texts as their captions when they are built.
    void open()
    {
        // Captions are read when the pages are built, so a test that changes the message texts
        // calls open again after resetting the program, as Screenshots does.
        openWindow([this](const LoopbackHttpServer::Request &request) { return answer(request); });
        pages = &program->accountPages();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(waitForActive(window));
    }

    void TearDown() override
    {
        // The program is destroyed first, then the message texts are cleared for the next test.
        program.reset();
        ClearMessages();
    }

    LoopbackHttpServer::Answer answer(const LoopbackHttpServer::Request &request)
    {
        LoopbackHttpServer::Answer a;
        // Postal lookups are told apart by their target; every other request is taken as a SOAP
        // call.
        if (request.target.startsWith("/web_cep.php")) {
            if (postalDown)
                return {500, "Internal Server Error", "text/plain", "down", false};
            // A successful lookup that gives street, district, city and state; the tests expect
            // the number and country boxes to keep what the user typed.
            a.body = "<?xml version=\"1.0\"?><webservicecep><resultado>1</resultado>"
                     "<uf>SP</uf><cidade>São Paulo</cidade><bairro>Bela Vista</bairro>"
                     "<logradouro>Avenida Paulista</logradouro></webservicecep>";
            return a;
        }
        // The operation named in the envelope is recorded, and the reply carries 0 when its result
        // is an Int and an empty string for any other type.
        const SoapRequest call = parseSoapRequest(accountService(), request.body);
        soapCalls.append(call.operation);
        const SoapOperation *operation = accountService().find(call.operation);
        a.body = buildSoapResponse(accountService(), *operation,
                                   operation->result == SoapType::Int ? QVariant(0)
                                                                      : QVariant(QString()));
        return a;
    }

    QLineEdit *box(const QString &name) const { return window->findChild<QLineEdit *>(name); }
    QPushButton *button(const QString &name) const
    {
        return window->findChild<QPushButton *>(name);
    }
    void showPage(int index)
    {
        // Processing events lets the page switch be handled before the test touches its boxes.
        window->pgcBody->setCurrentIndex(index);
        QApplication::processEvents();
    }
    // Moves the focus into a box, as a click or Tab would.
    void enter(const QString &name) { box(name)->setFocus(Qt::TabFocusReason); }
    QStringList postalRequests() const
    {
        // Targets of postal lookups only, in the order the server saw them.
        QStringList seen;
        for (const auto &request : server.requests()) {
            if (request.target.startsWith("/web_cep.php"))
                seen.append(QString::fromLatin1(request.target));
        }
        return seen;
    }
    static QColor shownColour(QLineEdit *edit)
    {
        // Reads the rendered pixel 6 px left of the right edge at half height, e.g. (94, 12) for a
        // 100 × 24 box, so the check sees what the box paints rather than a flag.
        return edit->grab().toImage().pixelColor(edit->width() - 6, edit->height() / 2);
    }
    // The page's own wrong flag, where shownColour checks the painted result.
    bool wrong(const QString &name) const { return CadastroPage::isWrong(box(name)); }

    AccountPages *pages = nullptr;
    QStringList soapCalls;
    bool postalDown = false;
};

// The three address boxes of each page; leaving any one of them checks both pages' sets.
const QStringList kCadastroAddress = {u"EditCadastroAddress1"_s, u"EditCadastroAddress2"_s,
                                      u"EditCadastroAddress3"_s};
const QStringList kAtualizacaoAddress = {u"editAtualizacaoAddress1"_s, u"editAtualizacaoAddress2"_s,
                                         u"editAtualizacaoAddress3"_s};

} // namespace

TEST_F(AccountPagesTest, LeavingAndEnteringBoxesColoursThem)
{
    showPage(MainPages::TabCadastro);
    enter(u"EditCadastroNome"_s);
    enter(u"EditCadastroUsuario"_s);
    // Leaving an empty name box marks it wrong and paints it, while the box just entered stays
    // white.
    EXPECT_TRUE(wrong(u"EditCadastroNome"_s));
    EXPECT_EQ(shownColour(box(u"EditCadastroNome"_s)), kWrong);
    EXPECT_EQ(shownColour(box(u"EditCadastroUsuario"_s)), QColor(Qt::white));

    box(u"EditCadastroUsuario"_s)->setText(u"maria"_s);
    box(u"EditCadastroEmail"_s)->setText(u"maria@"_s);
    enter(u"EditCadastroEmail"_s);
    // Leaving the filled user box leaves it white, and entering the name box clears its mark.
    enter(u"EditCadastroNome"_s);
    EXPECT_FALSE(wrong(u"EditCadastroUsuario"_s));
    EXPECT_FALSE(wrong(u"EditCadastroNome"_s)); // entering made it white again
    enter(u"EditCadastroEndCidade"_s);
    enter(u"EditCadastroEmail"_s);
    EXPECT_FALSE(wrong(u"EditCadastroEmail"_s));
    enter(u"EditCadastroEndUF"_s);
    // Leaving the email box with "maria@" marks it wrong, although entering it had cleared the
    // mark.
    EXPECT_TRUE(wrong(u"EditCadastroEmail"_s));

    // Leaving an address box checks the address of both pages.
    enter(u"EditCadastroAddress2"_s);
    // With every address box empty, leaving one marks all six on both pages.
    enter(u"EditCadastroEndPais"_s);
    for (const QString &name : kCadastroAddress + kAtualizacaoAddress)
        EXPECT_TRUE(wrong(name)) << name.toStdString();
    box(u"editAtualizacaoAddress3"_s)->setText(u"12"_s);
    // Entering an address box clears all six. Once one update-page box holds "12", the next leave
    // marks only the registration page's three.
    enter(u"EditCadastroAddress1"_s);
    for (const QString &name : kCadastroAddress + kAtualizacaoAddress)
        EXPECT_FALSE(wrong(name)) << name.toStdString();
    enter(u"EditCadastroEndPais"_s);
    for (const QString &name : kCadastroAddress)
        EXPECT_TRUE(wrong(name)) << name.toStdString();
    for (const QString &name : kAtualizacaoAddress)
        EXPECT_FALSE(wrong(name)) << name.toStdString();

    // The back button makes every box white again.
    button(u"btnCadastroVoltar"_s)->click();
    for (const QString &name : kCadastroAddress + QStringList{u"EditCadastroEmail"_s})
        EXPECT_FALSE(wrong(name)) << name.toStdString();
}

TEST_F(AccountPagesTest, LeavingThePostalCodeBoxLooksTheAddressUp)
{
    showPage(MainPages::TabCadastro);
    // Leaving an empty postal code marks it wrong and sends no lookup.
    enter(u"EditCadastroEndCep"_s);
    enter(u"EditCadastroEndPais"_s);
    EXPECT_TRUE(wrong(u"EditCadastroEndCep"_s));
    EXPECT_TRUE(postalRequests().isEmpty());

    box(u"EditCadastroAddress3"_s)->setText(u"1000"_s);
    box(u"EditCadastroEndPais"_s)->setText(u"Brasil"_s);
    enter(u"EditCadastroEndCep"_s);
    keyClicks(box(u"EditCadastroEndCep"_s), u"01310-100"_s);
    enter(u"EditCadastroEndCidade"_s);
    // The typed "01310-100" goes out without its hyphen, in the XML format.
    EXPECT_EQ(postalRequests(), QStringList({u"/web_cep.php?cep=01310100&formato=xml"_s}));
    EXPECT_EQ(box(u"EditCadastroAddress1"_s)->text(), u"Avenida Paulista"_s);
    EXPECT_EQ(box(u"EditCadastroAddress2"_s)->text(), u"Bela Vista"_s);
    EXPECT_EQ(box(u"EditCadastroAddress3"_s)->text(), u"1000"_s);
    EXPECT_EQ(box(u"EditCadastroEndCidade"_s)->text(), u"São Paulo"_s);
    EXPECT_EQ(box(u"EditCadastroEndUF"_s)->text(), u"SP"_s);
    EXPECT_EQ(box(u"EditCadastroEndPais"_s)->text(), u"Brasil"_s);

    // A failed lookup says nothing and changes nothing.
    postalDown = true;
    showPage(MainPages::tsAtualizarCadastro);
    // The update page's information panel stays hidden until a search, so it is shown here to
    // reach its boxes.
    window->findChild<QWidget *>(u"pnlAtualizacaoInformacoes"_s)->show();
    box(u"editAtualizacaoAddress1"_s)->setText(u"Rua A"_s);
    enter(u"editAtualizacaoCEP"_s);
    keyClicks(box(u"editAtualizacaoCEP"_s), u"20040-0201234"_s);
    // Typing stops at nine characters, so "20040-0201234" leaves "20040-020".
    EXPECT_EQ(box(u"editAtualizacaoCEP"_s)->text(), u"20040-020"_s); // at most 9 characters
    enter(u"EditAtualizacaoUsuarioBusca"_s);
    // The failed lookup is still sent: two in all.
    EXPECT_EQ(postalRequests().size(), 2);
    EXPECT_EQ(box(u"editAtualizacaoAddress1"_s)->text(), u"Rua A"_s);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AccountPagesTest, KeyFiltersOfTheAccountBoxes)
{
    showPage(MainPages::TabCadastro);
    QLineEdit *user = box(u"EditCadastroUsuario"_s);
    enter(u"EditCadastroUsuario"_s);
    keyClicks(user, u"jo ão@x!#(ç)_1.b-2'`,;"_s);
    // Space, '@', '!', '#', brackets, 'ç', quotes, ',' and ';' are dropped, while letters such as
    // 'ã', digits, '_', '.' and '-' are kept.
    EXPECT_EQ(user->text(), u"joãox_1.b-2"_s);
    // Ctrl+Return and Ctrl+J add nothing to the text.
    keyClick(user, Qt::Key_Return, Qt::ControlModifier);
    keyClick(user, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(user->text(), u"joãox_1.b-2"_s);

    QApplication::clipboard()->setText(u"pasted"_s);
    for (const QString &name :
         {u"EditCadastroUsuario"_s, u"EditCadastroSenha"_s, u"EditCadastroSenhaConfirma"_s}) {
        enter(name);
        box(name)->selectAll();
        keyClick(box(name), Qt::Key_C, Qt::ControlModifier);
        keyClick(box(name), Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(box(name)->text().contains(u"pasted"_s)) << name.toStdString();
    }
    EXPECT_EQ(QApplication::clipboard()->text(), u"pasted"_s); // nothing was copied
    enter(u"EditCadastroNome"_s);
    // The name box has no such filter, so Ctrl+V pastes there.
    keyClick(box(u"EditCadastroNome"_s), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box(u"EditCadastroNome"_s)->text(), u"pasted"_s);

    QLineEdit *password = box(u"EditCadastroSenha"_s);
    password->clear();
    keyClicks(password, QString(40, u'x'));
    // Forty typed characters leave 31 in the password box.
    EXPECT_EQ(password->text().size(), 31);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(AccountPagesTest, EnterMovesToThePasswordThenSearches)
{
    showPage(MainPages::tsAtualizarCadastro);
    QWidget *panel = window->findChild<QWidget *>(u"pnlAtualizacaoInformacoes"_s);
    EXPECT_FALSE(panel->isVisible());

    enter(u"EditAtualizacaoUsuarioBusca"_s);
    keyClicks(box(u"EditAtualizacaoUsuarioBusca"_s), u"kivo"_s);
    keyClick(box(u"EditAtualizacaoUsuarioBusca"_s), Qt::Key_Return);
    // Enter in the user box only moves the focus and calls nothing.
    EXPECT_TRUE(box(u"EditAtualizacaoSenhaBusca"_s)->hasFocus());
    EXPECT_TRUE(soapCalls.isEmpty());

    keyClicks(box(u"EditAtualizacaoSenhaBusca"_s), u"kivo1234"_s);
    keyClick(box(u"EditAtualizacaoSenhaBusca"_s), Qt::Key_Return);
    // Both password forms were tried and the account was not found.
    EXPECT_EQ(soapCalls, QStringList({u"get_usuario_id"_s, u"get_usuario_id"_s}));
    // Because the server answers 0, the search ends in the invalid user-or-password message, and
    // the panel stays hidden.
    EXPECT_EQ(messages, QStringList({u"MSG_USUARIO_SENHA_INVALIDO"_s}));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(AccountPagesTest, RegisteringAnEmptyFormShowsOneBoxAndColoursEveryBox)
{
    showPage(MainPages::TabCadastro);
    // A password of spaces is reported both as empty and as too short.
    box(u"EditCadastroSenha"_s)->setText(u"      "_s);
    button(u"btnCadastroCadastrar"_s)->click();
    // All problems come in one message, one "* KEY\r" line each; the only service call looks the
    // user up.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"* MSG_CAMPO_SENHA_VAZIO\r"_s));
    EXPECT_TRUE(messages[0].contains(u"* MSG_LENGTH_SENHA\r"_s));
    EXPECT_EQ(soapCalls, QStringList({u"get_tabela_usuarios_por_usuario"_s}));
    for (QLineEdit *edit :
         window->pgcBody->widget(MainPages::TabCadastro)->findChildren<QLineEdit *>())
        EXPECT_TRUE(CadastroPage::isWrong(edit)) << edit->objectName().toStdString();
    EXPECT_EQ(window->currentPage(), MainPages::TabCadastro);
}

// The login that a registration or an update chose reaches the login page's boxes.
TEST_F(AccountPagesTest, TheChosenLoginFillsTheLoginPagesBoxes)
{
    // Reached through its AccountView interface, which fills the login page's user and password
    // boxes.
    AccountView &view = program->accountPages();
    view.setLoginUser(u"nova"_s);
    view.setLoginPassword(u"nova1234"_s);
    EXPECT_EQ(box(u"EditUsuario"_s)->text(), u"nova"_s);
    EXPECT_EQ(box(u"EditSenha"_s)->text(), u"nova1234"_s);
}

TEST_F(AccountPagesTest, RecoveryDialogStaysOpenUntilTheRequestsAreSent)
{
    bool sent = false;
    QStringList asked;
    TfrmRecuperarSenha dialog(
        [&](const QString &email) {
            asked.append(email);
            // The dialog closes only when this callback reports the request sent.
            return sent;
        },
        window);
    EXPECT_EQ(dialog.btnEnviar->text(), u"BT_ENVIAR"_s);
    EXPECT_EQ(dialog.btnCancelar->text(), u"BT_FECHAR"_s);
    dialog.show();
    dialog.edtEmail->setText(u"a@b.com"_s);
    // With sent false, the dialog stays open; the second click closes it as accepted, asking twice
    // with the same address.
    dialog.btnEnviar->click();
    EXPECT_TRUE(dialog.isVisible());
    sent = true;
    dialog.btnEnviar->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(asked, QStringList({u"a@b.com"_s, u"a@b.com"_s}));

    // Through the login page's button, with an invalid address: one message, still open.
    QTimer::singleShot(0, window, [this] {
        // A zero timer runs inside the modal dialog's own loop, opened by the login page's button
        // below.
        auto *open = qobject_cast<TfrmRecuperarSenha *>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        open->edtEmail->setText(u"nobody"_s);
        // An address without '@' gives MSG_EMAIL_INVALIDO and the dialog stays open; Cancel then
        // closes it so the click below returns.
        open->btnEnviar->click();
        EXPECT_TRUE(open->isVisible());
        open->btnCancelar->click();
    });
    button(u"btnLoginRecuperarSenha"_s)->click();
    EXPECT_EQ(messages, QStringList({u"MSG_EMAIL_INVALIDO"_s}));
}

// Pictures of both pages with some wrong boxes and their Portuguese captions, for review.
TEST_F(AccountPagesTest, Screenshots)
{
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString previousFolder = programFolder();
    // Real texts are loaded from the data folder, and the previous folder is restored for the rest
    // of the run.
    setProgramFolder(TestPaths::dataDir());
    ASSERT_TRUE(TranslateMessages(0));
    setProgramFolder(previousFolder);
    // The program is rebuilt because the pages take their captions only when they are built.
    program.reset();
    open();
    showPage(MainPages::TabCadastro);
    box(u"EditCadastroNome"_s)->setText(u"Maria Souza"_s);
    box(u"EditCadastroUsuario"_s)->setText(u"maria"_s);
    box(u"EditCadastroEmail"_s)->setText(u"maria@"_s);
    enter(u"EditCadastroEmail"_s);
    // Entering and leaving these boxes puts wrong marks into the picture: the incomplete email,
    // and the empty postal code and street.
    enter(u"EditCadastroEndCep"_s);
    enter(u"EditCadastroAddress1"_s);
    enter(u"EditCadastroEndCidade"_s);
    EXPECT_TRUE(window->grab().save(folder + u"/registration_page.png"_s));

    showPage(MainPages::tsAtualizarCadastro);
    // The information panel and the update button stay hidden until a search, so they are shown
    // for the picture.
    window->findChild<QWidget *>(u"pnlAtualizacaoInformacoes"_s)->show();
    window->findChild<QWidget *>(u"btnAtualizacaoAtualizar"_s)->show();
    box(u"EditAtualizacaoUsuarioBusca"_s)->setText(u"kivo"_s);
    box(u"EditAtualizacaoSenhaBusca"_s)->setText(u"kivo1234"_s);
    box(u"EditAtualizacaoNome"_s)->setText(u"Instalador Kivo"_s);
    box(u"EditAtualizacaoEmail"_s)->setText(u"kivo@kivo.example"_s);
    enter(u"editAtualizacaoCidade"_s);
    enter(u"editAtualizacaoUF"_s);
    EXPECT_TRUE(window->grab().save(folder + u"/update_page.png"_s));

    TfrmRecuperarSenha dialog([](const QString &) { return false; }, window);
    dialog.edtEmail->setText(u"kivo@kivo.example"_s);
    EXPECT_TRUE(dialog.grab().save(folder + u"/recovery_dialog.png"_s));
}
