/*
 * Sets up what a page-like command needs after logging in and owns it behind Parts. Parts holds
 * one HTTP client shared by the account and firmware SOAP clients, the terminal interaction, the
 * session, the login, the sync service and the journal of pending changes. login() reads the
 * options and settings, picks the server addresses and logs in. It then opens the account's
 * journal, refuses to run when another program holds it, and creates the sync service. The
 * accessors hand out references into these parts.
 */
#include "tools/kivoctl/PageSession.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/ProgramFolder.h"
#include "app/UserDataFolder.h"
#include "cloud/CentralDownload.h"
#include "cloud/HttpClient.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapSyncService.h"
#include "cloud/SoapTransport.h"
#include "model/EstruturaDeDados.h"
#include "model/journal/AccountJournal.h"
#include "pages/login/LoginWorkflow.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/TerminalInteraction.h"

#include <iostream>

using namespace Qt::StringLiterals;

struct PageSession::Parts
{
    // One HTTP client serves both SOAP transports and also the region probe in login().
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    SoapClient account{std::make_shared<HttpSoapTransport>(http)};
    SoapClient firmwareClient{std::make_shared<HttpSoapTransport>(http)};
    TerminalInteraction ui;
    Session session;
    std::unique_ptr<CredentialsLoginView> credentials;
    std::unique_ptr<AccountLogin> login;
    std::unique_ptr<SoapSyncService> sync;
    // After the session: closed while the account's records still exist.
    std::unique_ptr<AccountJournal> journal;
};

PageSession::PageSession() : m_parts(std::make_unique<Parts>()) {}
PageSession::~PageSession() = default;

void PageSession::trace(const QString &line)
{
    std::cerr << "trace: " << toStd(line) << "\n";
}

std::unique_ptr<PageSession> PageSession::login(const CommandContext &context)
{
    const QString user = context.option(u"--user"_s);
    const QString password = context.option(u"--password"_s);
    if (user.isEmpty())
        throw CommandError("--user is required");

    std::unique_ptr<PageSession> s(new PageSession);
    Parts &p = *s->m_parts;
    // Set before the startup settings are read, since they come from the program folder's settings
    // files.
    setProgramFolder(context.programDir);
    s->m_settings = readStartupSettings();
    TranslateMessages(s->m_settings.lang);

    QString accountWsdl;
    QString firmwareWsdl;
    // --server replaces the region probe: both WSDL addresses are derived from the given base, and
    // the account one also depends on the bHomologacao setting.
    if (!context.serverBase.isEmpty()) {
        accountWsdl = accountWsdlLocation(context.serverBase, s->m_settings.bHomologacao);
        firmwareWsdl = firmwareWsdlLocation(context.serverBase);
    } else {
        // Without --server, the region is chosen by requests over the shared HTTP client, with a
        // sleeping pacer for its waits and trace lines on stderr.
        SleepingPacer pacer;
        const RegionChoice choice =
            chooseServerRegion([&p](const QUrl &url) { return p.http->get(url); },
                               regionSettingsOf(s->m_settings), pacer, &PageSession::trace);
        accountWsdl = choice.accountWsdl;
        firmwareWsdl = choice.firmwareWsdl;
    }
    pointClientsAt(p.account, p.firmwareClient, accountWsdl, firmwareWsdl);

    p.credentials = std::make_unique<CredentialsLoginView>(user, password);
    p.login = makeCommandLogin(p.account, p.ui, p.session, s->m_settings, *p.credentials,
                               &PageSession::trace);
    // Every LoginResult other than LoggedIn ends the command with its own one-line error.
    switch (p.login->send_login()) {
    case LoginResult::LoggedIn:
        break;
    case LoginResult::InvalidUser:
        throw CommandError("invalid user name or password");
    case LoginResult::WrongBrand:
        throw CommandError("the account belongs to the other brand");
    case LoginResult::Failed:
        throw CommandError("login failed");
    }
    // The error callback reads p.journal, which is assigned only after construction. It stays
    // silent when another program holds the journal, because that case throws below with its own
    // message.
    p.journal = std::make_unique<AccountJournal>(
        writableFolder() + u"journal/"_s, [&p](const QString &reason) {
            // A journal in use is the command's own error, said once below.
            if (!p.journal->heldByAnotherProgram())
                std::cerr << "the journal of pending changes cannot be written: " << toStd(reason)
                          << "\n";
        });
    p.journal->open(*p.session.current_bancodados(), p.session.login.Nome_Usuario,
                    p.session.login.Id_Usuario, p.account.serviceAddress());
    // Another program (the window or another kivoctl) writes this account's journal: this
    // command could not keep its own changes there, so it does not start.
    if (p.journal->heldByAnotherProgram())
        throw CommandError(
            toStd(u"the journal of pending changes cannot be written: "_s + MSG_DIARIO_EM_USO));
    p.session.journal = p.journal->journal();
    // The journal may be absent. When present, pending changes and imports are counted together
    // and reported as a hint on stderr without stopping the command.
    if (ChangeJournal *journal = p.journal->journal()) {
        if (const qsizetype waiting = journal->pending().size() + journal->imports().size();
            waiting > 0)
            std::cerr << waiting
                      << " change(s) of this account wait in its journal of pending changes "
                         "(kivoctl pending list|upload|discard)\n";
    }
    // The sync service logs in with the same user name, password and user id as the session.
    p.sync = std::make_unique<SoapSyncService>(&p.account, p.session.login.Nome_Usuario,
                                               p.session.login.Senha_Usuario,
                                               p.session.login.Id_Usuario);
    return s;
}

void PageSession::captureChanges() const
{
    // Dereferences parts that only login() fills, as the accessors below do, so these are meant
    // for a PageSession returned by login().
    m_parts->journal->capture();
}

UserInteraction &PageSession::ui() const
{
    return m_parts->ui;
}

AccountJournal &PageSession::accountJournal() const
{
    return *m_parts->journal;
}

ChangeJournal *PageSession::journal() const
{
    return m_parts->journal->journal();
}

TBancoDados &PageSession::database() const
{
    // The database and parameters come from the login, while session() gives the login part of the
    // run session.
    return *m_parts->login->current_bancodados();
}

const TParametros &PageSession::parametros() const
{
    return m_parts->login->current_parametros();
}

const LoginSession &PageSession::session() const
{
    return m_parts->session.login;
}

Session &PageSession::runSession() const
{
    return m_parts->session;
}

SyncService &PageSession::sync() const
{
    return *m_parts->sync;
}

CentralDownload &PageSession::downloads() const
{
    return m_parts->login->downloads();
}

SoapClient &PageSession::firmwareClient() const
{
    return m_parts->firmwareClient;
}

SoapClient &PageSession::accountClient() const
{
    return m_parts->account;
}
