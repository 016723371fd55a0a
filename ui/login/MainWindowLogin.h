#pragma once

#include "cloud/ServerRegion.h"

#include <memory>

class AccountLogin;
class SoapClient;
class TMainEstrutura;
struct RunState;

// The login of the main window: the login workflow bound to the window's login page
// (user-name and password boxes, "remember me", validation label), its database and
// parameter fields, its icon picture lists, the centrals page and the search for the
// centrals on the LAN. Sets it as the login button's action. The caller keeps the
// returned object for as long as the window lives.
std::unique_ptr<AccountLogin> connectMainWindowLogin(TMainEstrutura &window, RunState &state,
                                                     SoapClient &HTTPRIO1, TraceFunction trace);
