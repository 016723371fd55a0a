#pragma once

#include "app/Pacer.h"

// Waits on the UI thread while keeping the window painted: runs a local event loop
// for the requested time, leaving user input queued so that no click can re-enter
// the code that is waiting.
class EventLoopPacer final : public Pacer
{
public:
    void wait(int ms) override;
};
