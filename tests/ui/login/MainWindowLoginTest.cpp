/*
 * Drives the main window's login button against a loopback HTTP server whose answer method parses
 * each SOAP call with the account service description and replies with fixed values for one user
 * and one central. SetUp points the program folder at a temporary directory, sets every message
 * text to its own key, opens the window on that server, counts calls to rebuildCentrais and
 * connects the login. TearDown releases the login before the window, then restores the previous
 * folder. clickLoginAndWait fires LoginClick and pumps the event loop until the test's condition
 * holds or five seconds pass.
 */
#include "ui/login/MainWindowLogin.h"

#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RememberedLogin.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/Login.h"
#include "cloud/ServiceOperations.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapEnvelope.h"
#include "cloud/SoapTransport.h"
#include "model/EstruturaDeDados.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/VirtualPacer.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/shell/MainPages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The main window's login against a loopback account service that knows one user, "ana"
// with the password "segredo", and one central linked to her.
class MainWindowLoginTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        // The temporary folder has to exist before it becomes the program folder; a failed assert
        // here stops the test before anything else is set up.
        ASSERT_TRUE(folder.isValid());
        // The login writes the remembered-login keys into this folder's Sistema.ncs.
        previousFolder = programFolder();
        // Restored in TearDown so later tests see the folder they had before.
        setProgramFolder(folder.path());
        // Each message reads as its key, so expectations such as MSG_USUARIO_SENHA_INVALIDO hold
        // whatever translation is loaded.
        for (const MessageEntry &entry : messageTable())
            *entry.text = QString::fromLatin1(entry.key);
        state.settings.sistema = u"0"_s;
        openWindow([this](const LoopbackHttpServer::Request &request) { return answer(request); });
        // The counter replaces the real rebuild; the first test waits for it to become non-zero as
        // the sign that the login has finished.
        window->rebuildCentrais = [this] { ++rebuilds; };
        login = connectMainWindowLogin(*window, state, *client, {});
    }

    void TearDown() override
    {
        // The login was connected to this window, so it is released first.
        login.reset();
        window.reset();
        ClearMessages();
        setProgramFolder(previousFolder);
    }

    LoopbackHttpServer::Answer answer(const LoopbackHttpServer::Request &request)
    {
        const SoapService &service = accountService();
        const SoapRequest call = parseSoapRequest(service, request.body);
        const SoapOperation &operation = *service.find(call.operation);
        // Operations not listed below, with a non-string result, answer 0.
        QVariant result = 0;
        if (call.operation == u"get_usuario_id"_s)
            result = call.args.value(0) == u"ana"_s && call.args.value(1) == digest ? 5 : 0;
        else if (call.operation == u"get_um_usuario"_s)
            result = u"<u><i id=\"5\" nome=\"ana\" client=\"1\"/></u>"_s;
        else if (call.operation == u"sync_user_lang"_s)
            result = 5;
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
        window->LoginClick();
        QElapsedTimer clock;
        clock.start();
        // Polls in slices of at most 20 ms; after five seconds it returns even if done never
        // became true, and the test's expectations then fail instead of hanging.
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Compared in answer with the second argument of get_usuario_id.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("segredo", QCryptographicHash::Md5).toHex());
    QTemporaryDir folder;
    QString previousFolder;
    std::unique_ptr<AccountLogin> login;
    int rebuilds = 0;
};

} // namespace

TEST_F(MainWindowLoginTest, LoginFillsTheWindowAndOpensTheCentralsPage)
{
    window->EditUsuario->setText(u"ana"_s);
    window->EditSenha->setText(u"segredo"_s);
    clickLoginAndWait([this] { return rebuilds > 0; });

    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(window->loginSession.Id_Usuario, 5);
    ASSERT_NE(window->current_bancodados, nullptr);
    // The window and the login hold the same database object.
    EXPECT_EQ(window->current_bancodados, login->current_bancodados());
    // One central from get_tabela_centrais, with the single link row whose central_id is 3.
    ASSERT_EQ(window->current_bancodados->lcentrais.Count(), 1);
    EXPECT_EQ(window->current_bancodados->lcentrais[0]->user_central_local_ref.Count(), 1);
    EXPECT_EQ(window->pgcBody->currentIndex(), int(MainPages::TabSheetCentrais));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(window->findChild<QTimer *>(u"TimerReconhecerCentrais"_s)->isActive());
    EXPECT_TRUE(window->findChild<QLabel *>(u"lblValidaLogin"_s)->text().isEmpty());
    ASSERT_EQ(window->imageList.count(), 1);
    EXPECT_EQ(window->imageList.item(0).arquivo, u"a.png"_s);
    // a.png does not exist in the temporary program folder, so no picture is loaded.
    EXPECT_TRUE(window->imageList.item(0).pngimage.isNull()); // no such picture file
    // The one icon row is expected in the curtain list as well.
    EXPECT_EQ(window->imageListCortina.count(), 1);
}

TEST_F(MainWindowLoginTest, WrongPasswordStaysOnTheLoginPageAndRemembersNothing)
{
    // With remembering off, the login stores blanks for the remembered user.
    window->findChild<QCheckBox *>(u"chkLembrarUsuario"_s)->setChecked(false);
    window->EditUsuario->setText(u"ana"_s);
    window->EditSenha->setText(u"errada"_s);
    QLabel *valida = window->findChild<QLabel *>(u"lblValidaLogin"_s);
    // The wrong password never triggers a rebuild, so the wait is on the validation label instead.
    clickLoginAndWait([valida] { return !valida->text().isEmpty(); });

    EXPECT_EQ(window->loginSession.Id_Usuario, 0);
    EXPECT_EQ(window->findChild<QLabel *>(u"lblValidaLogin"_s)->text(), MSG_USUARIO_SENHA_INVALIDO);
    EXPECT_EQ(window->pgcBody->currentIndex(), int(MainPages::TabSheetLogin));
    EXPECT_FALSE(window->findChild<QTimer *>(u"TimerReconhecerCentrais"_s)->isActive());
    // The remembered-login keys were written as blanks.
    const RememberedLogin stored = readRememberedLogin();
    // Read back from the temporary folder the login wrote into.
    EXPECT_FALSE(stored.bSavedUser);
}
