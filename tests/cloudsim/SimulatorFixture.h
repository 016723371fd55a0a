#pragma once

#include "cloud/HttpClient.h"
#include "cloud/SoapPortType.h"
#include "cloud/SoapTransport.h"
#include "tests/support/CloudSimulatorThread.h"
#include "tools/cloudsim/CloudSimulator.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs a simulator seeded with the demo seed on 127.0.0.1 (ephemeral port) on a thread of
// its own, because the project's HTTP client blocks the calling thread.
class SimulatorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs f on the simulator's thread and waits for it.
    void onSimulator(const std::function<void(cloudsim::CloudSimulator &)> &f);

    QString url(const QString &path) const { return m_cloud.baseUrl() + path; }
    QString accountEndpoint() const { return url(u"kivosistema/research/webservice.php"_qs); }
    SoapPortType &account() { return *m_account; }
    SoapPortType &firmware() { return *m_firmware; }
    HttpClient &http() { return *m_http; }
    std::shared_ptr<SoapTransport> transport() { return m_transport; }

    // Extra options before the simulator starts (faults given on the command line).
    QStringList startFaults;

private:
    CloudSimulatorThread m_cloud;
    std::shared_ptr<HttpClient> m_http;
    std::shared_ptr<SoapTransport> m_transport;
    std::unique_ptr<SoapPortType> m_account;
    std::unique_ptr<SoapPortType> m_firmware;
};

using XmlRow = QMap<QString, QString>;
// The rows of a table answer: one map of attributes per child of the root.
QList<XmlRow> xmlRows(const QString &answer);
// The row with that id, or an empty map.
XmlRow rowWithId(const QString &answer, int id);
QString md5(const QString &text);
