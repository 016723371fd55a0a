/*
 * Drives the user-settings import dialog through one whole import against a cloud simulator run on
 * its own thread, seeded from the test data and with one operation slowed. The test logs in the
 * demo user, types the source account's credentials and submits them with Enter key presses. It
 * then checks three stages: the dialog's first state, the running state with its animated progress
 * line, and the state once the workflow reports that everything was copied. The program folder is
 * switched to the test one for the run and set back at the end.
 */
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "model/LoginSession.h"
#include "pages/import/ImportWorkflow.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/TestPaths.h"
#include "ui/pages/TfrmImportarConfiguracaoUsuario.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Only a key press is sent, with no release, so the widget must act on the press of Return itself.
void pressEnter(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QApplication::sendEvent(w, &press);
}

// The import dialog through a whole import from the seed's account "origem" into the
// demo user "kivo", with the cloud simulator slowed down so that the progress line shows;
// once everything is copied the dialog closes by itself and forgets the credentials.
TEST(ImportDialogGui, ImportsWithAnimatedProgressAndClosesAfterwards)
{
    // Kept so the shared program folder setting can be put back at the end for the other tests in
    // the same process.
    const QString previousFolder = programFolder();
    setProgramFolder(TestPaths::programDir());
    ASSERT_TRUE(TranslateMessages(0));
    CloudSimulatorThread cloud;
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    // Slowing the load-table operation keeps the import running long enough for the 600 ms
    // progress timer to tick at least once before the end.
    options.faults = {u"get_tabela_cargas=delay-150"_s};
    QString error;
    ASSERT_TRUE(cloud.start(options, &error)) << error.toStdString();
    SoapClient client(std::make_shared<HttpSoapTransport>(
        std::make_shared<HttpClient>(std::chrono::milliseconds(5000))));
    client.setWsdlLocation(cloud.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);
    LoginSession login;
    login.Nome_Usuario = u"kivo"_s;
    // The account password is passed as the lowercase hex MD5 digest of the plain text, not as the
    // plain text.
    login.Senha_Usuario =
        QString::fromLatin1(QCryptographicHash::hash("kivo1234", QCryptographicHash::Md5).toHex());
    login.Id_Usuario = 2;
    RecordingUserInteraction ui;

    TfrmImportarConfiguracaoUsuario dialog(client, login, nullptr, ui, {});
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.lblMigrando->isVisible());
    EXPECT_EQ(dialog.edtImportarSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.edtImportarSenha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                          nullptr, dialog.edtImportarSenha),
              '*');
    EXPECT_EQ(dialog.tmrMigrando->interval(), 600);

    dialog.edtImportarUsuario->setFocus();
    dialog.edtImportarUsuario->setText(u"origem"_s);
    dialog.edtImportarSenha->setText(u"origem1234"_s);
    pressEnter(dialog.edtImportarUsuario);
    // A null focus widget is accepted too, because without an active window focus may not be set
    // at all.
    EXPECT_TRUE(dialog.edtImportarSenha->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_FALSE(dialog.workflow().running()) << "Enter in the user box only moves on";
    pressEnter(dialog.edtImportarSenha);
    ASSERT_TRUE(dialog.workflow().running());

    // While it runs: the line animates, nothing can start a second import or close.
    ASSERT_TRUE(waitUntil([&] { return dialog.lblMigrando->text().endsWith(u"."_s); }, 5000));
    EXPECT_TRUE(dialog.lblMigrando->isVisible());
    EXPECT_FALSE(dialog.btnImportarOK->isEnabled());
    dialog.close();
    // The close request is refused while the workflow runs, so the dialog stays shown.
    EXPECT_TRUE(dialog.isVisible());
    const QString shots = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(shots);
    dialog.grab().save(shots + u"/import_progress.png"_s);

    // The whole simulated copy may take up to 30 s before the workflow counts as finished.
    ASSERT_TRUE(waitUntil([&] { return !dialog.workflow().running(); }, 30000));
    QApplication::processEvents();
    EXPECT_EQ(dialog.workflow().lastResult().outcome, ImportWorkflow::Outcome::Copied);
    EXPECT_TRUE(dialog.workflow().centralsAdded());
    EXPECT_FALSE(dialog.tmrMigrando->isActive());
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().text, LB_CONFIGURACOES_COPIADAS_SUCESSO);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Both boxes are emptied on success, so the credentials for the source account do not outlive
    // the dialog.
    EXPECT_TRUE(dialog.edtImportarUsuario->text().isEmpty());
    EXPECT_TRUE(dialog.edtImportarSenha->text().isEmpty());
    ClearMessages();
    setProgramFolder(previousFolder);
}

} // namespace
