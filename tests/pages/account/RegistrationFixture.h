#pragma once

#include "cloud/HttpClient.h"
#include "cloud/SoapClient.h"
#include "model/EstruturaDeDados.h"
#include "pages/account/AccountRegistration.h"
#include "pages/account/AccountView.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tools/cloudsim/CloudSimulator.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The account operations against the cloud simulator with the demo accounts, running on
// 127.0.0.1 on a thread of its own. Every message text is its key, so a test reads which
// messages were shown.
class RegistrationFixture : public ::testing::Test, public AccountView
{
protected:
    void SetUp() override;
    void TearDown() override;

    // AccountView: what the operations asked of the login page.
    void setLoginUser(const QString &text) override { loginUser = text; }
    void setLoginPassword(const QString &text) override { loginPassword = text; }
    void Home() override { ++homeCalls; }

    // A fresh workflow object under the given software type.
    AccountRegistration &make(const QString &softwareType = QStringLiteral("0"));

    // The parameters of every account-service request of one operation, in order.
    std::vector<nlohmann::ordered_json> callsOf(const QString &operation) const;
    // Operation names of the account-service requests, in order.
    QStringList operations() const;
    // Public lookups (postal codes) as "path?query", in order.
    QStringList lookups() const;
    void addFault(const QString &rule);
    QString baseUrl() const { return m_cloud.baseUrl(); }

    RecordingUserInteraction ui;
    QString loginUser;
    QString loginPassword;
    int homeCalls = 0;
    int newDatabases = 0; // calls of the hook that replaces the account database
    std::unique_ptr<TBancoDados> database;

    std::shared_ptr<HttpClient> http;
    std::unique_ptr<SoapClient> client;
    std::unique_ptr<AccountRegistration> account;

private:
    CloudSimulatorThread m_cloud;
};

// A form that passes every check, for the user name given.
RegistrationForm goodForm(const QString &usuario);

// The message shown, as its key (the fixture names every message after its key).
QStringList messageTexts(const RecordingUserInteraction &ui);
