#pragma once

#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "model/Session.h"
#include "pages/login/LoginWorkflow.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tools/cloudsim/CloudSimulator.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A login against the cloud simulator, seeded with the demo accounts, running on
// 127.0.0.1 on a thread of its own (the HTTP client blocks the calling thread). The
// login page is the fixture itself: it records page changes, the validation label and
// what it was asked.
class LoginFixture : public ::testing::Test, public LoginView
{
protected:
    QString userNameText() const override { return userBox; }
    QString passwordText() const override { return passwordBox; }
    bool savedUserInUse() const override { return savedUser; }
    bool rememberLogin() const override { return remember; }
    void storeRememberedLogin(bool on, const QString &user, const QString &digest) override;
    void ActiveControlNil() override {}
    void SetParametros(const TParametros &) override {}
    void setValidaLogin(const QString &text) override { validaLogin = text; }
    void pictureListsChanged(const LoginPictureLists &lists) override { pictures = lists; }
    void goToCentral() override { ++goToCentralCalls; }
    void makeScrollBoxCentrais() override;
    void startCentralSearch() override { ++searchStarts; }

    void SetUp() override;
    void TearDown() override;

    // A fresh login object with the current settings below.
    AccountLogin &makeLogin();
    // Logs in with the typed user name and password.
    LoginResult login(const QString &user, const QString &password);

    // The simulator's log since the start: one entry per request.
    std::vector<nlohmann::ordered_json> requests() const;
    // Operation names of the account service requests, in order.
    QStringList operations() const;
    // The parameters of every request of one operation.
    std::vector<nlohmann::ordered_json> callsOf(const QString &operation) const;
    // Injects a fault, as on the simulator's command line ("OP=KIND[:N]").
    void addFault(const QString &rule);

    QString softwareType = QStringLiteral("0");
    QString userBox;
    QString passwordBox;
    bool savedUser = false;
    bool remember = false;

    QTemporaryDir programFolder;
    RecordingUserInteraction ui;
    QStringList traces;
    QString validaLogin = QStringLiteral("unset");
    int goToCentralCalls = 0;
    int scrollBoxCalls = 0;
    QThread *hookThread = nullptr; // where the window's hooks were called
    int searchStarts = 0;
    QStringList remembered; // "remember|user|digest" per write
    LoginPictureLists pictures;
    Session runSession;
    LoginSession &session = runSession.login;

    std::shared_ptr<HttpClient> http;
    std::unique_ptr<SoapClient> client;
    std::unique_ptr<AccountLogin> account;

private:
    CloudSimulatorThread m_cloud;
};

QString md5Lower(const QString &text);
