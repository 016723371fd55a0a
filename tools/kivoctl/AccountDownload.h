#pragma once

#include "app/SistemaSettings.h"
#include "tools/kivoctl/Command.h"

#include <QString>
#include <QStringList>

#include <memory>

class Session;
class SoapClient;
class UserInteraction;
class TBancoDados;
class TCentral;

// An account logged in like the program does, with the contents of some of its centrals
// downloaded. Keeps the login (which owns the database) alive.
class DownloadedAccount
{
public:
    ~DownloadedAccount();

    // Logs in with user and password and downloads the centrals with the given MACs
    // (case-insensitive). Failures become a CommandError with the message the program
    // would have shown.
    static std::unique_ptr<DownloadedAccount> download(const CommandContext &context,
                                                       const QString &user, const QString &password,
                                                       const QStringList &macs);

    TBancoDados &database() const;
    // The session the login filled: the account database and the login.
    Session &session() const;
    const StartupSettings &settings() const { return m_settings; }
    // The account client the login used, and the silent user interaction whose last
    // message failure() reports.
    SoapClient &client() const;
    UserInteraction &ui() const;
    CommandError failure() const;
    // Downloads the contents of one of the account's centrals; a failure becomes a
    // CommandError like a failed login.
    void downloadCentral(TCentral &central);

private:
    DownloadedAccount();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    StartupSettings m_settings;
};
