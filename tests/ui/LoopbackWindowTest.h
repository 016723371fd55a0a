#pragma once

#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "tests/support/EventLoopWaits.h"
#include "tests/support/LoopbackEndpoints.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/VirtualPacer.h"
#include "ui/MainPageTable.h"
#include "ui/MainWindowAssembly.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// LAN endpoints for a window in a test: everything on loopback, ephemeral ports, and
// broadcasts (discovery, trace lines) to a loopback port where nothing listens.
inline LanEndpoints loopbackLan()
{
    LanEndpoints lan = loopbackEndpoints(freePort(QHostAddress::LocalHost));
    // The camera ports are probed together, so that they differ from each other and from
    // the centrals' port (an answer port equal to the trace lines' port would feed the
    // camera listener with trace lines).
    QUdpSocket cameraProbe;
    QUdpSocket answerProbe;
    do {
        cameraProbe.close();
        answerProbe.close();
        cameraProbe.bind(QHostAddress::LocalHost, 0);
        answerProbe.bind(QHostAddress::LocalHost, 0);
    } while (cameraProbe.localPort() == lan.centralPort ||
             answerProbe.localPort() == lan.centralPort);
    lan.cameraPort = cameraProbe.localPort();
    lan.cameraListenAddress = QHostAddress::LocalHost;
    lan.cameraListenPort = answerProbe.localPort();
    return lan;
}

// A fixture with the assembled desktop program whose web services are a loopback server.
// Its program folder is a fresh one, and its settings point the postal-code lookup at the
// same server. Message boxes are recorded in `messages` and answered from `answers`
// (Ok, or Yes for a question, when it is empty) unless `recordMessages` is cleared, and
// the login page's start timer is stopped so that each test chooses its pages itself.
class LoopbackWindowTest : public ::testing::Test
{
protected:
    // The pages caption their controls with the program's texts as they build them: a
    // test gets the program's texts, as start-up does, unless it sets its own.
    LoopbackWindowTest()
    {
        if (BT_VOLTAR.isEmpty())
            TranslateMessages(0);
    }
    ~LoopbackWindowTest() override
    {
        program.reset();
        if (m_previousFolder)
            setProgramFolder(*m_previousFolder);
    }

    // Starts the server with `answer` and assembles the program.
    void openWindow(LoopbackHttpServer::Handler answer)
    {
        using namespace Qt::StringLiterals;
        server.setHandler(std::move(answer));
        // A window opened again keeps the folder to go back to of the first.
        if (!m_previousFolder)
            m_previousFolder = programFolder();
        setProgramFolder(folder.path());
        state.settings.servers.postalCode = server.baseUrl();
        http = std::make_shared<HttpClient>(std::chrono::milliseconds(3000));
        client = std::make_unique<SoapClient>(std::make_shared<HttpSoapTransport>(http));
        client->setWsdlLocation(server.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);

        AssemblyOptions options;
        options.lan = loopbackLan();
        options.pacer = &pacer;
        options.workerPacer = &pacer;
        options.irDatabase = irDatabase;
        options.dimmers = dimmers;
        options.journalFolder = journalFolder;
        options.pages = pages;
        options.clock = clock;
        options.look = look;
        options.traceObserver = [this](const QString &line) { traces.append(line); };
        if (recordMessages) {
            options.messageBox = [this](const QString &text, MessageIcon, MessageButtons buttons,
                                        const QString &) {
                messages.append(text);
                if (!answers.isEmpty())
                    return answers.takeFirst();
                return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
            };
        }
        program = assembleMainWindow(state, *client, *client, std::move(options));
        window = &program->window();
        window->findChild<QTimer *>(u"TimerInicioLogin"_s)->stop();
    }

    RunState state;
    VirtualPacer pacer;
    LoopbackHttpServer server;
    QTemporaryDir folder;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<SoapClient> client;
    std::unique_ptr<MainProgram> program;
    TMainEstrutura *window = nullptr;
    QStringList messages;
    QList<MessageAnswer> answers;
    // Every trace line the program wrote.
    QStringList traces;
    // The IR code database the program reads, when a test gives one before openWindow.
    TDataModule1 *irDatabase = nullptr;
    // The dimmer-kind catalogue the keypad dimmer dialog offers.
    std::vector<DimmerCatalogueRow> dimmers;
    // False: the window shows real message boxes (a test must close them).
    bool recordMessages = true;
    // Where the journals of pending changes go, when a test gives one before openWindow.
    QString journalFolder;
    // The window's pages.
    PageTable pages = mainPageTable();
    // The local time the program reads, when a test gives one before openWindow.
    const Clock *clock = nullptr;
    // The brand look the window is built in, when a test gives one before openWindow.
    BrandLook look;

private:
    std::optional<QString> m_previousFolder;
};
