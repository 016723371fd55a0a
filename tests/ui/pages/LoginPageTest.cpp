#include "ui/pages/LoginPage.h"

#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RememberedLogin.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/ServiceOperations.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapEnvelope.h"
#include "cloud/SoapTransport.h"
#include "model/EstruturaDeDados.h"
#include "model/journal/AccountJournal.h"
#include "pages/frame/MainPages.h"
#include "pages/login/LoginWorkflow.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/VirtualPacer.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "tests/ui/MessageShot.h"
#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/TfrmAbout.h"
#include "ui/pages/CentraisPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The login page of the assembled program against a loopback account service that
// knows one user, "ana" with the password "segredo", and one central linked to her. The
// login writes the remembered-login keys into the fixture's program folder.
class LoginPageTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        for (const MessageEntry &entry : messageTable())
            *entry.text = QString::fromLatin1(entry.key);
        state.settings.sistema = u"0"_s;
        openWindow([this](const LoopbackHttpServer::Request &request) { return answer(request); });
    }

    void TearDown() override { ClearMessages(); }

    Session &session() { return program->session(); }
    int centralTiles()
    {
        return program->centraisPage().PanelCarrosselCentrais->ScrollBoxCarrossel->tileCount();
    }

    LoopbackHttpServer::Answer answer(const LoopbackHttpServer::Request &request)
    {
        const SoapService &service = accountService();
        const SoapRequest call = parseSoapRequest(service, request.body);
        const SoapOperation &operation = *service.find(call.operation);
        QVariant result = 0;
        if (call.operation == u"get_usuario_id"_s)
            result = call.args.value(0) == u"ana"_s && call.args.value(1) == digest ? 5 : 0;
        else if (call.operation == u"get_um_usuario"_s)
            result = u"<u><i id=\"5\" nome=\"ana\" client=\"1\"/></u>"_s;
        else if (call.operation == u"sync_user_lang"_s)
            result = 5;
        else if (call.operation == u"sync_device"_s)
            result = 77; // a journaled device uploaded again
        else if (call.operation == u"get_user_central_local"_s)
            result = u"<l><i id=\"9\" user_id=\"5\" central_id=\"3\" local_id=\"1\"/></l>"_s;
        else if (call.operation == u"get_tabela_icones"_s)
            result = u"<c><i id=\"1\" file=\"a.png\" botao_controle=\"1\" cortina=\"1\"/></c>"_s;
        else if (call.operation == u"get_tabela_centrais"_s)
            result = u"<c><i id=\"3\" nome=\"Casa\" mac=\"00-11-22-33-44-55\"/></c>"_s;
        else if (operation.result == SoapType::String)
            result = u"<x/>"_s;
        return {200, "OK", "text/xml; charset=utf-8",
                buildSoapResponse(service, operation, result)};
    }

    // Clicks the login button; the login runs once the event loop gets to it.
    void clickLoginAndWait(const std::function<bool()> &done)
    {
        UserInput::click(window->findChild<PictureBox *>(u"btnLogin"_s));
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("segredo", QCryptographicHash::Md5).toHex());
};

} // namespace

TEST_F(LoginPageTest, LoginFillsTheWindowAndOpensTheCentralsPage)
{
    program->loginPage().userNameBox()->setText(u"ana"_s);
    program->loginPage().passwordBox()->setText(u"segredo"_s);
    clickLoginAndWait([this] { return centralTiles() > 0; });

    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(session().login.Id_Usuario, 5);
    TBancoDados *db = session().current_bancodados();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db, program->loginPage().login().current_bancodados());
    ASSERT_EQ(db->lcentrais.Count(), 1);
    EXPECT_EQ(db->lcentrais[0]->user_central_local_ref.Count(), 1);
    EXPECT_EQ(window->pgcBody->currentIndex(), int(MainPages::TabSheetCentrais));
    EXPECT_EQ(centralTiles(), 1);
    auto *search = window->findChild<QTimer *>(u"TimerReconhecerCentrais"_s);
    EXPECT_TRUE(search->isActive());
    EXPECT_TRUE(window->findChild<QLabel *>(u"lblValidaLogin"_s)->text().isEmpty());
    // The search for the centrals on the LAN that follows leaves the page usable: no
    // modal wait pop-up holds it for its seconds.
    ASSERT_TRUE(waitUntil([search] { return !search->isActive(); }, 3000));
    QApplication::processEvents();
    EXPECT_FALSE(window->frmAbout()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(program->pictureLists().imageList.count(), 1);
    EXPECT_EQ(program->pictureLists().imageList.item(0).arquivo, u"a.png"_s);
    EXPECT_TRUE(
        program->pictureLists().imageList.item(0).pngimage.isNull()); // no such picture file
    EXPECT_EQ(program->pictureLists().imageListCortina.count(), 1);
}

TEST_F(LoginPageTest, WrongPasswordStaysOnTheLoginPageAndRemembersNothing)
{
    window->findChild<QCheckBox *>(u"chkLembrarUsuario"_s)->setChecked(false);
    program->loginPage().userNameBox()->setText(u"ana"_s);
    program->loginPage().passwordBox()->setText(u"errada"_s);
    QLabel *valida = window->findChild<QLabel *>(u"lblValidaLogin"_s);
    clickLoginAndWait([valida] { return !valida->text().isEmpty(); });

    EXPECT_EQ(session().login.Id_Usuario, 0);
    EXPECT_EQ(window->findChild<QLabel *>(u"lblValidaLogin"_s)->text(), MSG_USUARIO_SENHA_INVALIDO);
    EXPECT_EQ(window->pgcBody->currentIndex(), int(MainPages::TabSheetLogin));
    EXPECT_FALSE(window->findChild<QTimer *>(u"TimerReconhecerCentrais"_s)->isActive());
    // The remembered-login keys were written as blanks.
    const RememberedLogin stored = readRememberedLogin();
    EXPECT_FALSE(stored.bSavedUser);
}

// Writing the remembered login makes the settings' remembered login anew; the digest in
// the password box stays in use only while nothing is typed.
TEST_F(LoginPageTest, TheWrittenRememberedLoginIsTheSettingsOne)
{
    window->findChild<QCheckBox *>(u"chkLembrarUsuario"_s)->setChecked(true);
    program->loginPage().userNameBox()->setText(u"ana"_s);
    program->loginPage().passwordBox()->setText(u"segredo"_s);
    state.savedUserInUse = true;
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, {}, u"x"_s);
    QApplication::sendEvent(program->loginPage().passwordBox(), &typed);
    program->loginPage().passwordBox()->setText(u"segredo"_s);
    clickLoginAndWait([this] { return session().login.Id_Usuario != 0; });

    EXPECT_FALSE(state.savedUserInUse);
    EXPECT_TRUE(state.settings.bSavedUser);
    EXPECT_EQ(state.settings.Nome_Usuario, u"ana"_s);
    EXPECT_EQ(state.settings.Senha_Usuario, digest);
}

namespace {

// The same login with the run keeping journals of pending changes.
class JournalLoginTest : public LoginPageTest
{
protected:
    void SetUp() override
    {
        journalFolder = journals.path();
        LoginPageTest::SetUp();
    }
    QTemporaryDir journals;
};

} // namespace

// What a page changed is in the account's journal once the event loop has handled it,
// and stays there when the program ends without uploading it.
TEST_F(JournalLoginTest, ChangesAreJournaledAsSoonAsTheEventLoopIsIdle)
{
    program->loginPage().userNameBox()->setText(u"ana"_s);
    program->loginPage().passwordBox()->setText(u"segredo"_s);
    clickLoginAndWait([this] { return centralTiles() > 0; });
    ASSERT_NE(program->journal(), nullptr);
    ChangeJournal *journal = program->journal()->journal();
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(journal->pending().isEmpty());
    EXPECT_EQ(session().journal, journal) << "the pages' imports are journaled there too";

    TBancoDados &db = *session().current_bancodados();
    TDispositivos *device = db.addDevice(db.lcentrais[0]);
    device->nome = u"Plug"_s;
    device->modificado = true;
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(journal->pending().size(), 1);
    EXPECT_EQ(journal->pending()[0].name, u"Plug"_s);
    EXPECT_EQ(journal->pending()[0].central, u"00-11-22-33-44-55"_s);

    const QString path = journal->path();
    program.reset();
    ChangeJournal reopened;
    QString error;
    ASSERT_TRUE(reopened.open(path, &error)) << error.toStdString();
    EXPECT_EQ(reopened.pending().size(), 1);
}

namespace {

// A change left in ana's journal by an earlier run: a new device under her central.
void leaveChange(const QString &folder, const QString &serviceUrl)
{
    QDir().mkpath(folder);
    ChangeJournal journal;
    QString error;
    ASSERT_TRUE(
        journal.open(QDir(folder).filePath(ChangeJournal::fileName(u"ana"_s, serviceUrl)), &error));
    JournalChange c;
    c.kind = u"device"_s;
    c.parentKind = u"central"_s;
    c.parentId = 3;
    c.central = u"00-11-22-33-44-55"_s;
    c.name = u"Plug sala"_s;
    c.opc = 1;
    c.fields = {{u"nome"_s, u"Plug sala"_s}, {u"mac"_s, 12}, {u"tipo"_s, 1}};
    ASSERT_NE(journal.write(c), 0);
}

// An import from "origem" cut short after two of its rows were copied.
void leaveImport(const QString &folder, const QString &serviceUrl)
{
    ChangeJournal journal;
    QString error;
    ASSERT_TRUE(
        journal.open(QDir(folder).filePath(ChangeJournal::fileName(u"ana"_s, serviceUrl)), &error));
    JournalImport import;
    import.sourceUser = u"origem"_s;
    import.sourceUserId = 6;
    import.answers = "[]";
    const qint64 id = journal.startImport(import);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(journal.setImportRow(id, 0, {JournalImport::RowState::Stored, 40, 41}));
    ASSERT_TRUE(journal.setImportRow(id, 1, {JournalImport::RowState::Stored, 42, 0}));
}

} // namespace

// The login of an account with changes left asks what to do with them: kept for later
// they stay; discarded (after a second question) they go; uploaded now they are applied
// to the downloaded account and the outcome is said.
TEST_F(JournalLoginTest, ALoginWithChangesLeftAsksWhatToDo)
{
    struct Case
    {
        const char *name;
        QList<MessageAnswer> answers;
        int questions; // message boxes shown
        qsizetype left;
    };
    const Case cases[] = {
        {"keep for later", {MessageAnswer::No}, 1, 1},
        {"discard, not confirmed", {MessageAnswer::Cancel, MessageAnswer::No}, 2, 1},
        {"discard", {MessageAnswer::Cancel, MessageAnswer::Yes}, 2, 0},
        {"upload now", {MessageAnswer::Yes}, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        program.reset();
        QDir(journals.path()).removeRecursively();
        openWindow([this](const LoopbackHttpServer::Request &request) { return answer(request); });
        leaveChange(journals.path(), client->serviceAddress());
        messages.clear();
        answers = c.answers;
        program->loginPage().userNameBox()->setText(u"ana"_s);
        program->loginPage().passwordBox()->setText(u"segredo"_s);
        clickLoginAndWait([this] { return centralTiles() > 0; });
        ASSERT_EQ(messages.size(), c.questions) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages[0].startsWith(u"MSG_ALTERACOES_PENDENTES"_s));
        EXPECT_TRUE(messages[0].contains(u"Casa: 1 "_s)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(u"(Plug sala)"_s));
        ASSERT_NE(program->journal()->journal(), nullptr);
        EXPECT_EQ(program->journal()->journal()->pending().size(), c.left);
        if (c.answers.first() == MessageAnswer::Yes) {
            EXPECT_TRUE(messages[1].startsWith(u"MSG_ALTERACOES_ENVIADAS"_s));
        }
    }
}

// Another program writes ana's journal (a second window of hers): the login says that her
// changes cannot be kept, as the journal is in use, and goes on without it; the journal is
// left to the other program as it was.
TEST_F(JournalLoginTest, AJournalInUseIsSaidAndLeftToItsProgram)
{
    TBancoDados otherAccount;
    AccountJournal other(journals.path(), {});
    other.open(otherAccount, u"ana"_s, 5, client->serviceAddress());
    ASSERT_NE(other.journal(), nullptr);
    const QString path = other.journal()->path();

    program->loginPage().userNameBox()->setText(u"ana"_s);
    program->loginPage().passwordBox()->setText(u"segredo"_s);
    clickLoginAndWait([this] { return centralTiles() > 0 && !messages.isEmpty(); });
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_EQ(messages[0], MSG_DIARIO_INDISPONIVEL.arg(MSG_DIARIO_EM_USO));
    EXPECT_EQ(program->journal()->journal(), nullptr);
    EXPECT_EQ(session().journal, nullptr);

    program.reset();
    EXPECT_TRUE(QFile::exists(path));
    otherAccount.addDevice(otherAccount.addCentral())->modificado = true;
    EXPECT_TRUE(other.capture());
    EXPECT_EQ(other.journal()->pending().size(), 1);
}

// Pictures of the question in both brands and both languages.
TEST_F(JournalLoginTest, ScreenshotsOfTheResumeQuestion)
{
    QFile::copy(TestPaths::dataDir() + u"/languages.ncs"_s, folder.filePath(u"languages.ncs"_s));
    for (const QString &brand : {u"0"_s, u"1"_s}) {
        for (const quint16 language : {0, 1}) {
            program.reset();
            QDir(journals.path()).removeRecursively();
            state.settings.sistema = brand;
            openWindow(
                [this](const LoopbackHttpServer::Request &request) { return answer(request); });
            ASSERT_TRUE(TranslateMessages(language));
            leaveChange(journals.path(), client->serviceAddress());
            leaveImport(journals.path(), client->serviceAddress());
            messages.clear();
            answers = {MessageAnswer::No};
            program->loginPage().userNameBox()->setText(u"ana"_s);
            program->loginPage().passwordBox()->setText(u"segredo"_s);
            clickLoginAndWait([this] { return centralTiles() > 0; });
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(u"Plug sala"_s));
            EXPECT_TRUE(messages[0].contains(u"origem"_s)) << "the import cut short is named";
            saveMessageShot(
                window, messages[0], QMessageBox::Question,
                u"journal-resume-question-%1-%2"_s.arg(brand == u"0"_s ? u"kivo"_s : u"celora"_s)
                    .arg(language == 0 ? u"pt"_s : u"en"_s));
        }
    }
}
