#pragma once

#include "pages/login/LoginWorkflow.h"

#include <QList>
#include <QString>

#include <memory>

class SoapClient;
class TBancoDados;
class TCentral;
class UserInteraction;
struct CommandContext;
struct StartupSettings;

// The pieces every kivoctl command that logs in shares with the others.

// An account login set up as the program sets it up, from the program folder's settings,
// ready for send_login() with the credentials given (which outlive the login). Trace lines go to
// `trace` (kivoctl never sends them to the LAN).
std::unique_ptr<AccountLogin> makeCommandLogin(SoapClient &client, UserInteraction &ui,
                                               Session &session, const StartupSettings &settings,
                                               LoginView &credentials, TraceFunction trace);

// The account's central with this MAC (letter case ignored), or a CommandError naming
// the MAC.
TCentral &requireCentral(const TBancoDados &db, const QString &mac);

// The centrals after --centrals: every one for "all" (also when the option is absent),
// otherwise those with the MACs given, or a CommandError.
QList<TCentral *> chosenCentrals(const CommandContext &context, const TBancoDados &db);
