#pragma once

#include "app/RunState.h"
#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/VirtualPacer.h"
#include "ui/main/TMainEstrutura.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// A fixture with the main window whose account service is a loopback server. Message
// boxes are recorded in `messages` instead of shown, and the login page's start timer is
// stopped so that each test chooses its pages itself.
class LoopbackWindowTest : public ::testing::Test
{
protected:
    // Starts the server with `answer` and creates the window.
    void openWindow(LoopbackHttpServer::Handler answer)
    {
        using namespace Qt::StringLiterals;
        server.setHandler(std::move(answer));
        http = std::make_shared<HttpClient>(std::chrono::milliseconds(3000));
        client = std::make_unique<SoapClient>(std::make_shared<HttpSoapTransport>(http));
        client->setWsdlLocation(server.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);

        MainWindowServices services;
        services.state = &state;
        services.pacer = &pacer;
        services.messageBox = [this](const QString &text, MessageIcon, MessageButtons,
                                     const QString &) {
            messages.append(text);
            return MessageAnswer::Ok;
        };
        window = std::make_unique<TMainEstrutura>(services);
        window->findChild<QTimer *>(u"TimerInicioLogin"_s)->stop();
    }

    RunState state;
    VirtualPacer pacer;
    LoopbackHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<SoapClient> client;
    std::unique_ptr<TMainEstrutura> window;
    QStringList messages;
};
