#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "model/EstruturaDeDados.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TPanelIcon.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/ReportMenu.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The assembled program logged in as the demo user with the central "Casa Principal"
// (id 1, link 1), its account service the cloud simulator (demo seed) on loopback.
class ReportMenuGuiTest : public LoopbackWindowTest
{
protected:
    void SetUp() override
    {
        setProgramFolder(TestPaths::programDir() + u"/"_s);
        ASSERT_TRUE(TranslateMessages(0));
        cloudsim::SimulatorOptions options;
        options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
        QString error;
        ASSERT_TRUE(cloud.start(options, &error)) << error.toStdString();
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        client->setWsdlLocation(cloud.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);

        Session &session = program->session();
        TBancoDados &db = session.newDatabase({5, 0});
        Tusuario *user = db.addUser();
        user->id = 5;
        central = db.addCentral();
        central->id = 1;
        central->mac = u"00-1A-2B-3C-4D-5E"_s;
        central->nome = u"Casa Principal"_s;
        Tusercentrallocal *link = db.addUserCentralLink();
        link->id = 1;
        link->user_id = 5;
        link->central_id = 1;
        link->local_id = 1;
        central->user_central_local_ref.Add(link);
        session.login.Id_Usuario = 5;
        session.login.Nome_Usuario = u"demo"_s;
        session.login.Senha_Usuario = QString::fromLatin1(
            QCryptographicHash::hash("demo1234", QCryptographicHash::Md5).toHex());
        window->resize(1024, 700);
        window->show();
        program->centraisPage().makeScrollBoxCentrais();
    }

    void TearDown() override
    {
        program.reset();
        ClearMessages();
    }

    // Answers the next save dialog with `path`.
    void answerSaveDialogWith(const QString &path)
    {
        auto *poll = new QTimer(window);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (dialog && dialog->isVisible()) {
                    // The file name box, as the user types a full path into it.
                    dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
                    static_cast<QDialog *>(dialog)->accept();
                    poll->deleteLater();
                    return;
                }
            }
        });
        poll->start();
    }

    static QString pdfText(const QString &path)
    {
        QProcess process;
        process.start(u"pdftotext"_s, {u"-raw"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).simplified();
    }

    CloudSimulatorThread cloud;
    TCentral *central = nullptr;
};

} // namespace

// The tile menu offers the report of the pressed central and of the account; each asks
// where to save it, writes the file from what the service holds (cameras included)
// without filling the account in use, and asks whether to open it.
TEST_F(ReportMenuGuiTest, TheTileMenuWritesTheReportOfACentralAndOfTheAccount)
{
    CentraisPage &page = program->centraisPage();
    ASSERT_EQ(window->findChild<QAction *>(u"pmiRelatorioCentral"_s), page.pmiRelatorioCentral);
    for (QAction *item : {page.pmiRelatorioCentral, page.pmiRelatorioConta}) {
        EXPECT_TRUE(page.pmCentral->actions().contains(item));
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(page.pmiRelatorioCentral->text(), REL_MENU_CENTRAL);
    EXPECT_EQ(page.pmiRelatorioConta->text(), REL_MENU_CONTA);

    // A right click on the tile chooses the central, and opens the menu: a picture of it.
    auto *tile = window->findChild<TPanelIcon *>(u"central_00-1A-2B-3C-4D-5E"_s);
    ASSERT_NE(tile, nullptr);
    emit tile->ImageFundo->pressed(Qt::RightButton);
    page.pmCentral->popup(tile->mapToGlobal(QPoint(20, 20)));
    waitUntil([&] { return page.pmCentral->isVisible(); }, 2000);
    const QString shots = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(shots);
    page.pmCentral->grab().save(shots + u"/report-menu.png"_s);
    page.pmCentral->hide();

    const QString one = folder.filePath(u"casa.pdf"_s);
    answerSaveDialogWith(one);
    answers = {MessageAnswer::No}; // not opened: no viewer is started in a test
    page.pmiRelatorioCentral->trigger();
    ASSERT_TRUE(QFile::exists(one)) << messages.join(u'|').toStdString();
    const QString text = pdfText(one);
    for (const QString &name : {u"Casa Principal"_s, u"Plug On Off"_s, u"Spot Sala"_s, u"Cinema"_s,
                                u"TV Sala"_s, u"Câmera Entrada"_s})
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    EXPECT_EQ(central->ldispositivos.Count(), 0) << "the account in use was filled";
    EXPECT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();

    const QString all = folder.filePath(u"conta"_s);
    answerSaveDialogWith(all);
    answers = {MessageAnswer::No};
    page.pmiRelatorioConta->trigger();
    EXPECT_TRUE(QFile::exists(all + u".pdf"_s));
}
