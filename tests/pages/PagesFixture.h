#pragma once

#include "app/RunState.h"
#include "cloud/SoapPortType.h"
#include "cloud/hellowsdlPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "model/SyncService.h"
#include "pages/PageServices.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tests/support/RecordingCentralLink.h"
#include "tests/support/RecordingUserInteraction.h"
#include "tests/support/VirtualPacer.h"
#include "tools/cloudsim/CloudSimulator.h"

#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

// Record uploads through the account service as one user, remembering every operation.
// A sweep with several connections calls it from several threads at once.
class AccountSync final : public SyncService
{
public:
    AccountSync(SoapPortType &account, QString user, QString digest, int userId)
        : m_account(account), m_user(std::move(user)), m_digest(std::move(digest)), m_id(userId)
    {}
    int call(const QString &operation, const QVariantList &args) override
    {
        {
            std::lock_guard lock(m_mutex);
            operations.append(operation);
        }
        return m_account.invoke(operation, args).toInt();
    }
    QString callText(const QString &operation, const QVariantList &args) override
    {
        return m_account.invoke(operation, args).toString();
    }
    QString Nome_Usuario() const override { return m_user; }
    QString Senha_Usuario() const override { return m_digest; }
    int Id_Usuario() const override { return m_id; }

    QStringList operations;

private:
    std::mutex m_mutex;
    SoapPortType &m_account;
    QString m_user;
    QString m_digest;
    int m_id;
};

// For workflows that upload nothing.
class NoSync final : public SyncService
{
public:
    int call(const QString &, const QVariantList &) override
    {
        ADD_FAILURE() << "unexpected upload";
        return 0;
    }
    QString Nome_Usuario() const override { return {}; }
    QString Senha_Usuario() const override { return {}; }
    int Id_Usuario() const override { return 0; }
};

// The cloud simulator with the demo seed on 127.0.0.1 (ephemeral port, own thread), and
// the session of the demo user "kivo" (id 2) as the login leaves it: its central
// "Showroom Kivo" (id 3, V1.50) with its link (id 3), and the device types of the seed.
// The central link records instead of sending.
class PagesFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator with faults given as on its command line.
    void startSimulator(const QStringList &faults = {});
    // The services of a page workflow under the brand and mode given.
    PageServices services(const QString &software_type = QStringLiteral("0"), bool full = true);

    TCentral *showroom() { return db.lcentrais.Items(0); }
    // The account service operations the simulator received, in order.
    QStringList cloudOperations() const;

    Session session;
    TBancoDados &db = session.newDatabase({2, 0});
    RunState state;
    RecordingCentralLink link;
    RecordingUserInteraction ui;
    VirtualPacer pacer;
    std::unique_ptr<SoapPortType> account;
    std::unique_ptr<hellowsdlPortType> firmware;
    std::unique_ptr<AccountSync> sync;

private:
    void fillAccount();

    NoSync m_noSync;
    CloudSimulatorThread m_cloud;
};
