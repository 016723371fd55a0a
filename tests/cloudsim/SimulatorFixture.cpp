#include "SimulatorFixture.h"

#include "tests/support/TestPaths.h"

#include <QCryptographicHash>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

void SimulatorFixture::SetUp()
{
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QString error;
    bool started = false;
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    options.faults = startFaults;
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            m_simulator = new cloudsim::CloudSimulator;
            started = m_simulator->start(options, QHostAddress::LocalHost, 0, &error);
            m_base = m_simulator->baseUrl();
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(started) << error.toStdString();
    m_http = std::make_shared<HttpClient>(std::chrono::milliseconds(5000));
    m_transport = std::make_shared<HttpSoapTransport>(m_http);
    m_account = std::make_unique<SoapPortType>(accountService(), m_transport, accountEndpoint());
    m_firmware = std::make_unique<SoapPortType>(firmwareService(), m_transport,
                                                url(u"firmware/server.php"_s));
}

void SimulatorFixture::TearDown()
{
    m_account.reset();
    m_firmware.reset();
    m_transport.reset();
    m_http.reset();
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            delete m_simulator;
            m_simulator = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

void SimulatorFixture::onSimulator(const std::function<void(cloudsim::CloudSimulator &)> &f)
{
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            if (m_simulator)
                f(*m_simulator);
        },
        Qt::BlockingQueuedConnection);
}

QList<XmlRow> xmlRows(const QString &answer)
{
    QList<XmlRow> rows;
    QXmlStreamReader xml(answer);
    if (!xml.readNextStartElement())
        return rows;
    while (xml.readNextStartElement()) {
        XmlRow row;
        for (const QXmlStreamAttribute &a : xml.attributes())
            row.insert(a.name().toString(), a.value().toString());
        rows.append(row);
        xml.skipCurrentElement();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

XmlRow rowWithId(const QString &answer, int id)
{
    for (const XmlRow &row : xmlRows(answer)) {
        if (row.value(u"id"_s).toInt() == id)
            return row;
    }
    return {};
}

QString md5(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
