#pragma once

#include "app/Pacer.h"
#include "lan/LanEndpoints.h"
#include "tools/kivoctl/Command.h"

// LAN endpoints from the options --broadcast ADDR, --central-port P, --listen-port P,
// --tcp-port P, --camera-port P and --camera-listen-port P (defaults: those of the
// installation), so that the commands can also be pointed at simulated centrals and
// cameras on loopback.
LanEndpoints lanEndpoints(const CommandContext &context);

// Runs the event loop for ms milliseconds, or until done() holds.
void runEventsFor(int ms, const std::function<bool()> &done = {});

// Waits that keep the events running, so that what a workflow waits for (a central's
// connection, its answer to a command) is heard meanwhile, as in the window.
class EventLoopWaits final : public Pacer
{
public:
    void wait(int ms) override { runEventsFor(ms); }
};
