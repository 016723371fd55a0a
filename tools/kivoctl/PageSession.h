#pragma once

#include "app/SistemaSettings.h"
#include "tools/kivoctl/Command.h"

#include <QString>

#include <memory>

class AccountJournal;
class ChangeJournal;

class CentralDownload;
class SoapClient;
class SyncService;
class TBancoDados;
class TParametros;
class UserInteraction;
class Session;
struct LoginSession;

// A login as the program does it, for the commands that work like the centrals and
// devices pages: the account database, the uploads with the login's credentials, the
// downloads and the firmware service.
class PageSession
{
public:
    ~PageSession();

    // Reads the settings of the program folder, picks the servers (or --server) and logs
    // in; a failed login becomes a CommandError with the program's message.
    static std::unique_ptr<PageSession> login(const CommandContext &context);

    const StartupSettings &settings() const { return m_settings; }
    TBancoDados &database() const;
    const TParametros &parametros() const;
    const LoginSession &session() const;
    // The run's account and selection, as the pages share it.
    Session &runSession() const;
    SyncService &sync() const;
    CentralDownload &downloads() const;
    SoapClient &firmwareClient() const;
    // The account service's client, for calls the downloads do not cover.
    SoapClient &accountClient() const;
    // Where the workflows' message boxes go (printed on stderr).
    UserInteraction &ui() const;

    // Writes the account's changes made so far into its journal of pending changes.
    void captureChanges() const;
    // The account's journal of pending changes, or null when it cannot be written.
    ChangeJournal *journal() const;
    AccountJournal &accountJournal() const;

    // Prints a trace line on stderr; trace lines never go to the LAN from kivoctl.
    static void trace(const QString &line);

private:
    PageSession();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    StartupSettings m_settings;
};
