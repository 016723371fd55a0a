#pragma once

// What the benchmarks share: the cloud simulator as a process of its own (so that its
// work and memory are not counted with the client's), and a login set up the way the
// program sets it up.

#include "app/SilentInteraction.h"
#include "cloud/SoapClient.h"
#include "pages/login/LoginWorkflow.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class SoapTransport;

// kivo-cloudsim on 127.0.0.1 with an ephemeral port, seeded from a file; `options` go on
// its command line as well (e.g. "--delay-ms", "50").
class CloudSimulatorProcess
{
public:
    explicit CloudSimulatorProcess(const QString &seedPath, const QStringList &options = {});
    ~CloudSimulatorProcess();
    CloudSimulatorProcess(const CloudSimulatorProcess &) = delete;
    CloudSimulatorProcess &operator=(const CloudSimulatorProcess &) = delete;

    QString base; // "http://127.0.0.1:PORT/", empty when it did not start
    quint16 port = 0;

private:
    QProcess m_process;
};

// An account login against `serverBase` through `transport`, ready for send_login().
class BenchLogin
{
public:
    BenchLogin(std::shared_ptr<SoapTransport> transport, const QString &serverBase,
               const QString &programFolder, const QString &user, const QString &password);

    SilentInteraction ui;
    SoapClient client;
    LoginServices services{.HTTPRIO1 = client, .ui = ui};
    CredentialsLoginView view;
    Session session;
    std::unique_ptr<AccountLogin> login; // made once the services are set up
};
