#pragma once

#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/HeadlessPages.h"
#include "tools/kivoctl/PageSession.h"

#include <memory>

class TCentral;

// A login with one of the account's centrals found on the LAN (a discovery broadcast:
// run it only inside tools/netlab) and downloaded as opening it on the centrals page
// does; the central becomes the session's current central.
struct OpenedCentral
{
    std::unique_ptr<PageSession> account;
    std::unique_ptr<HeadlessPages> pages;
    TCentral *central = nullptr;

    // --central MAC names the central.
    explicit OpenedCentral(CommandContext &context);

    // The upload sweep of the central; a CommandError when something did not go up.
    void upload();
};

// The upload sweep of a central of the account, as many calls under way at once as the
// settings allow; a CommandError when something did not go up.
void uploadCentral(PageSession &account, TCentral &central);

// The value of "--name N" as a number of at least min; fallback when absent.
int intOptionAtLeast(const CommandContext &context, const QString &name, int fallback, int min);
