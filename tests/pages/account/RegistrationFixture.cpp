/*
 * Runs the account fixture. SetUp sets every message text to its key, starts the cloud simulator
 * seeded with the demo accounts, and points a SOAP client, built on a shared HTTP client, at the
 * simulator's WSDL. TearDown releases these in reverse order, stops the simulator and clears the
 * texts. `make` builds a fresh `AccountRegistration` on those services, with the fixture as its
 * view and a hook that replaces the database. The query helpers read the simulator's request log,
 * filtered by service.
 */
#include "RegistrationFixture.h"

#include "app/Messages.h"
#include "cloud/SoapTransport.h"
#include "tests/support/TestPaths.h"

using namespace Qt::StringLiterals;

void RegistrationFixture::SetUp()
{
    for (const MessageEntry &entry : messageTable())
        *entry.text = QString::fromLatin1(entry.key);

    QString error;
    cloudsim::SimulatorOptions options;
    options.seed = TestPaths::dataDir() + u"/seed/demo.json"_s;
    // If the simulator cannot start, the fatal assertion ends SetUp and gtest skips the test body.
    ASSERT_TRUE(m_cloud.start(options, &error)) << error.toStdString();

    // The HTTP client is shared, so tests can also use it directly, as the postal-code lookup
    // does.
    http = std::make_shared<HttpClient>(std::chrono::milliseconds(5000));
    client = std::make_unique<SoapClient>(std::make_shared<HttpSoapTransport>(http));
    client->setWsdlLocation(m_cloud.baseUrl() + u"kivosistema/research/webservice.php?wsdl"_s);
}

void RegistrationFixture::TearDown()
{
    // The workflow is built on `*client`, so it goes first. The SOAP client and the HTTP client
    // follow, and the simulator is stopped only after them.
    account.reset();
    client.reset();
    http.reset();
    m_cloud.stop();
    ClearMessages();
}

AccountRegistration &RegistrationFixture::make(const QString &softwareType)
{
    // In the designated initializer, `HTTPRIO1` must come before `ui`, in declaration order.
    AccountRegistrationServices services{.HTTPRIO1 = *client, .ui = ui};
    services.software_type = softwareType;
    services.language = 1;
    // Each call counts itself and replaces `database`. The previous TBancoDados is destroyed on
    // reassignment, so a pointer handed out earlier must no longer be used.
    services.newDatabase = [this] {
        ++newDatabases;
        database = std::make_unique<TBancoDados>(SessionDefaults{0, 1});
        return database.get();
    };
    account = std::make_unique<AccountRegistration>(services, *this);
    return *account;
}

std::vector<nlohmann::ordered_json> RegistrationFixture::callsOf(const QString &operation) const
{
    std::vector<nlohmann::ordered_json> calls;
    // The log holds the requests of all services. This keeps only the kivosistema requests of the
    // named operation and returns their parameter objects in log order.
    for (const auto &entry : m_cloud.simulator()->log().entries()) {
        if (entry["service"] == "kivosistema" && entry["operation"] == operation.toStdString())
            calls.push_back(entry["parameters"]);
    }
    return calls;
}

QStringList RegistrationFixture::operations() const
{
    QStringList names;
    for (const auto &entry : m_cloud.simulator()->log().entries()) {
        if (entry["service"] == "kivosistema")
            names.append(QString::fromStdString(entry["operation"].get<std::string>()));
    }
    return names;
}

QStringList RegistrationFixture::lookups() const
{
    QStringList seen;
    for (const auto &entry : m_cloud.simulator()->log().entries()) {
        // Lookup entries store their parameters as a string, and each one is rebuilt as
        // "operation?parameters".
        if (entry["service"] == "lookup")
            seen.append(QString::fromStdString(entry["operation"].get<std::string>() + "?" +
                                               entry["parameters"].get<std::string>()));
    }
    return seen;
}

void RegistrationFixture::addFault(const QString &rule)
{
    QString error;
    // A rule the simulator rejects fails the test and shows the simulator's error.
    ASSERT_TRUE(m_cloud.simulator()->faults().add(rule, &error)) << error.toStdString();
}

// The name and e-mail carry outer blanks to exercise trimming, and the three address parts are
// later joined into one street line.
RegistrationForm goodForm(const QString &usuario)
{
    RegistrationForm form;
    form.nome = u"  Maria Souza "_s;
    form.usuario = usuario;
    form.senha = u"segredo1"_s;
    form.senhaConfirma = u"segredo1"_s;
    form.email = u" maria@example.com "_s;
    form.cep = u"01310-100"_s;
    form.address1 = u" Avenida Paulista "_s;
    form.address2 = u"Bela Vista"_s;
    form.address3 = u"1000 ap 5"_s;
    form.cidade = u"São Paulo"_s;
    form.uf = u"SP"_s;
    form.pais = u"Brasil"_s;
    return form;
}

QStringList messageTexts(const RecordingUserInteraction &ui)
{
    QStringList texts;
    for (const auto &message : ui.messages)
        texts.append(message.text);
    return texts;
}
