/*
 * Gives each test a fresh simulator started from the demo seed plus any startFaults. It also
 * builds SOAP clients for the account and firmware services, which share one HTTP client with a 5
 * second timeout. Free helpers turn XML answers into rows of attributes and hash passwords.
 */
#include "SimulatorFixture.h"

#include "tests/support/TestPaths.h"

#include <QCryptographicHash>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

void SimulatorFixture::SetUp()
{
    QString error;
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    options.faults = startFaults;
    ASSERT_TRUE(m_cloud.start(options, &error)) << error.toStdString();
    m_http = std::make_shared<HttpClient>(std::chrono::milliseconds(5000));
    m_transport = std::make_shared<HttpSoapTransport>(m_http);
    m_account = std::make_unique<SoapPortType>(accountService(), m_transport, accountEndpoint());
    m_firmware = std::make_unique<SoapPortType>(firmwareService(), m_transport,
                                                url(u"firmware/server.php"_s));
}

void SimulatorFixture::TearDown()
{
    // Clients are released first and the simulator is stopped last, the reverse of the order in
    // SetUp.
    m_account.reset();
    m_firmware.reset();
    m_transport.reset();
    m_http.reset();
    m_cloud.stop();
}

void SimulatorFixture::onSimulator(const std::function<void(cloudsim::CloudSimulator &)> &f)
{
    m_cloud.run(f);
}

QList<XmlRow> xmlRows(const QString &answer)
{
    QList<XmlRow> rows;
    QXmlStreamReader xml(answer);
    // The root element is passed over, and an answer with no element at all gives an empty list.
    if (!xml.readNextStartElement())
        return rows;
    while (xml.readNextStartElement()) {
        XmlRow row;
        // Each child of the root becomes one row of its attributes, and the child's contents are
        // skipped.
        for (const QXmlStreamAttribute &a : xml.attributes())
            row.insert(a.name().toString(), a.value().toString());
        rows.append(row);
        xml.skipCurrentElement();
    }
    // A parse error fails the test but still returns the rows read before it.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

XmlRow rowWithId(const QString &answer, int id)
{
    for (const XmlRow &row : xmlRows(answer)) {
        if (row.value(u"id"_s).toInt() == id)
            return row;
    }
    // When no row matches the id, an empty row is returned, which the tests check with isEmpty.
    return {};
}

QString md5(const QString &text)
{
    // Produces the lower-case hex digest of the text's UTF-8 bytes.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
