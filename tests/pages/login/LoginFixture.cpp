/*
 * Prepares each login test: it sets the message globals to known texts, starts the cloud simulator
 * from the demo seed, and points a SOAP client over HTTP at the simulator's WSDL. makeLogin builds
 * the AccountLogin from that client, the fake UI and a trace hook that fills traces, and login
 * creates it only on first use. The request helpers read back the simulator's log, keeping only
 * kivosistema entries. TearDown releases the account, then the client and HTTP, then stops the
 * simulator.
 */
#include "LoginFixture.h"

#include "app/Messages.h"
#include "cloud/SoapTransport.h"
#include "cloud/kivoventrixPortType.h"
#include "tests/support/TestPaths.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

void LoginFixture::SetUp()
{
    ASSERT_TRUE(programFolder.isValid());
    // Tests compare shown messages against these globals, so each is given a fixed text.
    MSG_COMUNICANDO = u"Comunicando"_s;
    SISTEMA_MENSAGEM_ERRO_SYNC = u"Erro de sincronização"_s;
    SISTEMA_MENSAGEM_ERRO_SIST_DIFERENTE = u"Sistema diferente"_s;
    MSG_USUARIO_SENHA_INVALIDO = u"Usuário ou senha inválidos"_s;

    QString error;
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    ASSERT_TRUE(m_cloud.start(options, &error)) << error.toStdString();
    const QString base = m_cloud.baseUrl();

    // Calls to the simulator time out after 5000 ms.
    http = std::make_shared<HttpClient>(std::chrono::milliseconds(5000));
    client = std::make_unique<SoapClient>(std::make_shared<HttpSoapTransport>(http));
    client->setWsdlLocation(base + u"kivosistema/research/webservice.php?wsdl"_s);
}

void LoginFixture::TearDown()
{
    // The account was built from *client, so it is released before the client and the HTTP client.
    account.reset();
    client.reset();
    http.reset();
    m_cloud.stop();
    ClearMessages();
}

AccountLogin &LoginFixture::makeLogin()
{
    LoginServices services{.HTTPRIO1 = *client, .ui = ui};
    services.trace = [this](const QString &line) { traces.append(line); };
    services.programFolder = programFolder.path();
    services.software_type = softwareType;
    services.language = 1;

    // The fixture itself is passed as the second argument, and its storeRememberedLogin and
    // makeScrollBoxCentrais record what they are called with.
    account = std::make_unique<AccountLogin>(services, *this, runSession);
    return *account;
}

void LoginFixture::storeRememberedLogin(bool on, const QString &user, const QString &digest)
{
    // Stored as "on|user|digest", for example "1|demo|" followed by the digest when on is true.
    remembered.append((on ? u"1|"_s : u"0|"_s) + user + u'|' + digest);
}

void LoginFixture::makeScrollBoxCentrais()
{
    ++scrollBoxCalls;
    // Records the calling thread so tests can check which thread ran the hook.
    hookThread = QThread::currentThread();
}

LoginResult LoginFixture::login(const QString &user, const QString &password)
{
    userBox = user;
    passwordBox = password;
    // The account is made once; later logins in the same test reuse it.
    if (!account)
        makeLogin();
    return account->send_login();
}

std::vector<nlohmann::ordered_json> LoginFixture::requests() const
{
    std::vector<nlohmann::ordered_json> entries;
    for (const auto &entry : m_cloud.simulator()->log().entries()) {
        // Only calls to the kivosistema service count as operations.
        if (entry["service"] == "kivosistema")
            entries.push_back(entry);
    }
    return entries;
}

QStringList LoginFixture::operations() const
{
    QStringList names;
    for (const auto &entry : requests())
        names.append(QString::fromStdString(entry["operation"].get<std::string>()));
    return names;
}

std::vector<nlohmann::ordered_json> LoginFixture::callsOf(const QString &operation) const
{
    std::vector<nlohmann::ordered_json> calls;
    for (const auto &entry : requests()) {
        // Returns the parameters of each matching call, in log order.
        if (entry["operation"] == operation.toStdString())
            calls.push_back(entry["parameters"]);
    }
    return calls;
}

void LoginFixture::addFault(const QString &rule)
{
    QString error;
    // A rule the simulator rejects fails the test with its error text.
    ASSERT_TRUE(m_cloud.simulator()->faults().add(rule, &error)) << error.toStdString();
}

QString md5Lower(const QString &text)
{
    // toHex yields lowercase hex of the MD5 of the UTF-8 bytes.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
