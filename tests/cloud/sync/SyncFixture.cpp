/*
 * Starts a demo-seeded cloud simulator on a thread of its own, bound to the local host, and gives
 * each test clients pointed at it. SetUp blocks on a promise until that thread reports whether the
 * start worked. It then builds the HTTP client, the SOAP client and the upload service, and puts a
 * central and its link into the account database. TearDown releases the clients, quits the
 * simulator's loop through a queued call, and joins the thread. Between the two, the fault
 * helpers, the time-out setter and `calls` touch the simulator from the test thread while its loop
 * runs.
 */
#include "SyncFixture.h"

#include "cloud/SoapTransport.h"
#include "tests/support/TestPaths.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

// Returns the first parameter with that name. A missing name records a non-fatal failure and
// yields an empty string, so the test goes on.
QString LoggedCall::value(const QString &name) const
{
    for (const auto &p : parameters) {
        if (p.first == name)
            return p.second;
    }
    ADD_FAILURE() << operation.toStdString() << " has no parameter " << name.toStdString();
    return {};
}

// The simulator and loop are locals of this thread. Their addresses are published only after a
// successful start, and before `set_value`, so the test thread sees them once `get` returns. On a
// failed start `m_loop` stays null and the thread returns at once.
void SyncFixture::runSimulator(std::promise<QString> &started)
{
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    cloudsim::CloudSimulator simulator;
    QEventLoop loop;
    QString error;
    // Port 0 asks the system for a free port.
    if (simulator.start(options, QHostAddress::LocalHost, 0, &error)) {
        m_simulator = &simulator;
        m_loop = &loop;
    }
    started.set_value(error);
    if (!m_loop)
        return;
    loop.exec();
    // Whatever the test thread did with the simulator comes before its destruction.
    const std::lock_guard lock(m_handOver);
}

void SyncFixture::SetUp()
{
    std::promise<QString> started;
    m_thread = std::thread([this, &started] { runSimulator(started); });
    const QString error = started.get_future().get();
    // A failed assert leaves only SetUp. TearDown still joins, and the thread has already returned
    // because `m_loop` is null.
    ASSERT_TRUE(m_simulator) << error.toStdString();

    m_http = std::make_shared<HttpClient>(std::chrono::milliseconds(5000));
    HTTPRIO1 = std::make_unique<SoapClient>(std::make_shared<HttpSoapTransport>(m_http));
    HTTPRIO1->setWsdlLocation(m_simulator->baseUrl() +
                              u"kivosistema/research/webservice.php?wsdl"_s);
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("demo1234", QCryptographicHash::Md5).toHex());
    service = std::make_unique<SoapSyncService>(HTTPRIO1.get(), u"demo"_s, digest, 5);

    C = db.addCentral();
    C->id = 1;
    C->nome = u"Casa Principal"_s;
    C->mac = u"00-1A-2B-3C-4D-5E"_s;
    link1 = db.addUserCentralLink();
    link1->id = 1;
    link1->user_id = 5;
    link1->central_id = 1;
    link1->local_id = 1;
    C->user_central_local_ref.Add(link1);
}

void SyncFixture::TearDown()
{
    // The service holds the raw pointer from `HTTPRIO1.get()`, so it must go first. All clients
    // are gone before the simulator stops.
    service.reset();
    HTTPRIO1.reset();
    m_http.reset();
    if (m_loop) {
        {
            // Locking here, before the quit is posted, orders the test thread's earlier use of the
            // simulator before the simulator thread's lock and the destruction that follows it.
            const std::lock_guard lock(m_handOver);
        }
        // Queued, so `quit` runs on the loop's own thread.
        QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
    }
    m_thread.join();
    // The pointer named a local of the joined thread.
    m_simulator = nullptr;
}

void SyncFixture::addFault(const QString &rule)
{
    QString error;
    ASSERT_TRUE(m_simulator->faults().add(rule, &error)) << error.toStdString();
}

void SyncFixture::clearFaults()
{
    m_simulator->faults().clear();
}

void SyncFixture::setClientTimeout(std::chrono::milliseconds timeout)
{
    m_http->setTimeout(timeout);
}

QList<LoggedCall> SyncFixture::calls(const QString &operation) const
{
    QList<LoggedCall> out;
    // Keeps every entry when `operation` is empty.
    for (const auto &entry : m_simulator->log().entries()) {
        LoggedCall call;
        call.operation = QString::fromStdString(entry.value("operation", std::string()));
        if (!operation.isEmpty() && call.operation != operation)
            continue;
        for (const auto &[name, value] : entry["parameters"].items())
            call.parameters.append(
                {QString::fromStdString(name), QString::fromStdString(value.get<std::string>())});
        out.append(call);
    }
    return out;
}
