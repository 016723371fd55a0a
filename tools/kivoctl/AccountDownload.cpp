/*
 * Logs in to the account service as the program does and downloads chosen centrals, for a
 * command-line tool. download() sets the program folder from the context, reads the startup
 * settings and translations, and picks the account WSDL. It then runs the program's login with a
 * silent interaction and the credentials from the command line, and afterwards resolves each MAC
 * to a central and downloads it together with its cameras. Parts keeps the HTTP client, SOAP
 * client, session, credentials view and login alive together, because the login is handed
 * references to them and the trace callback captures Parts itself. Every failure leaves as a
 * CommandError, which failure() builds from the last message box and the reason of the last
 * exception trace line.
 */
#include "tools/kivoctl/AccountDownload.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/ProgramFolder.h"
#include "app/SilentInteraction.h"
#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "cloud/kivoventrixPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"
#include "pages/login/LoginWorkflow.h"
#include "tools/kivoctl/CommandLogin.h"

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// A server base given in the context bypasses region selection. Otherwise chooseServerRegion
// probes over HTTP and traces each step to stderr.
QString accountWsdl(const CommandContext &context, const StartupSettings &settings,
                    HttpClient &http)
{
    if (!context.serverBase.isEmpty())
        return accountWsdlLocation(context.serverBase, settings.bHomologacao);
    SleepingPacer pacer;
    return chooseServerRegion(
               [&http](const QUrl &url) { return http.get(url); }, regionSettingsOf(settings),
               pacer, [](const QString &line) { std::cerr << "trace: " << toStd(line) << "\n"; })
        .accountWsdl;
}

} // namespace

struct DownloadedAccount::Parts
{
    // Shared because the SOAP transport holds it, while accountWsdl also uses it directly for
    // region probing.
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    SoapClient client{std::make_shared<HttpSoapTransport>(http)};
    SilentInteraction ui; // its last message becomes the command's error
    QString reason;       // the last exception a trace line reported
    Session session;
    std::unique_ptr<CredentialsLoginView> credentials;
    std::unique_ptr<AccountLogin> login;
};

DownloadedAccount::DownloadedAccount() : m_parts(std::make_unique<Parts>()) {}
DownloadedAccount::~DownloadedAccount() = default;

TBancoDados &DownloadedAccount::database() const
{
    return *m_parts->login->current_bancodados();
}

Session &DownloadedAccount::session() const
{
    return m_parts->session;
}

SoapClient &DownloadedAccount::client() const
{
    return m_parts->client;
}

UserInteraction &DownloadedAccount::ui() const
{
    return m_parts->ui;
}

std::unique_ptr<DownloadedAccount> DownloadedAccount::download(const CommandContext &context,
                                                               const QString &user,
                                                               const QString &password,
                                                               const QStringList &macs)
{
    // Uses new rather than make_unique because the constructor is private.
    std::unique_ptr<DownloadedAccount> account(new DownloadedAccount);
    Parts &p = *account->m_parts;
    setProgramFolder(context.programDir);
    account->m_settings = readStartupSettings();
    TranslateMessages(account->m_settings.lang);
    p.client.setWsdlLocation(accountWsdl(context, account->m_settings, *p.http));

    // Trace lines stay on this machine: they go to stderr only.
    p.credentials = std::make_unique<CredentialsLoginView>(user, password);
    p.login = makeCommandLogin(p.client, p.ui, p.session, account->m_settings, *p.credentials,
                               [&p](const QString &line) {
                                   std::cerr << "trace: " << toStd(line) << "\n";
                                   // mid(11) drops the 11 characters of "Exception: ". A later
                                   // exception line replaces an earlier reason.
                                   if (line.startsWith(u"Exception: "_s))
                                       p.reason = line.mid(11);
                               });

    switch (p.login->send_login()) {
    case LoginResult::LoggedIn:
        break;
    case LoginResult::InvalidUser:
        // Falls back to English text when the translated message is empty.
        throw CommandError(toStd(MSG_USUARIO_SENHA_INVALIDO.isEmpty()
                                     ? u"invalid user name or password"_s
                                     : MSG_USUARIO_SENHA_INVALIDO));
    case LoginResult::WrongBrand:
    case LoginResult::Failed:
        throw account->failure();
    }
    // Centrals are downloaded in the order given, and the first failure throws, so the remaining
    // ones are not downloaded.
    for (const QString &mac : macs)
        account->downloadCentral(requireCentral(account->database(), mac));
    return account;
}

void DownloadedAccount::downloadCentral(TCentral &central)
{
    Parts &p = *m_parts;
    // The link id between this user and this central selects what both makeCentral and the camera
    // table fetch download.
    const int ucl_id = userCentralLocalId(central, p.session.login.Id_Usuario);
    if (!p.login->downloads().makeCentral(ucl_id, &central))
        throw failure();
    // The program fetches a central's cameras when it opens the central, not with this
    // download; the dump lists them as well.
    try {
        // The camera list is cleared only after the fetch has returned, so a failed request leaves
        // the previous list in place.
        const QString xml =
            GetkivoventrixPortType(true, {}, &p.client)->get_tabela_seguranca_new(ucl_id);
        central.lcameras.Clear();
        getXmlSegurancas(central.lcameras, &central, database(), xml);
    } catch (const std::exception &error) {
        throw CommandError(toStd(u"the central's cameras could not be downloaded: "_s +
                                 QString::fromUtf8(error.what())));
    }
}

// The last message box of the login, with the reason the last exception trace line gave.
CommandError DownloadedAccount::failure() const
{
    // Example: last message "Server unavailable" with reason "timeout" gives "Server unavailable:
    // timeout"; with neither, the text is just "login failed".
    QString text = m_parts->ui.lastMessage.isEmpty() ? u"login failed"_s : m_parts->ui.lastMessage;
    if (!m_parts->reason.isEmpty())
        text += u": "_s + m_parts->reason;
    return CommandError(toStd(text));
}
