#pragma once

#include "app/Pacer.h"

#include <QObject>

// Waits on the UI thread while keeping the window painted: runs a local event loop
// for the requested time, leaving user input queued so that no click can re-enter
// the code that is waiting. Deferred work runs from the event loop; what is still
// pending when the pacer goes is dropped with it.
class EventLoopPacer final : public Pacer
{
public:
    void wait(int ms) override;
    // Lets input through only while an application-modal window is shown (the wait
    // pop-up with its CANCELAR button): Qt then keeps it from every other window, so
    // the waiting code is still not re-entered. Without one it waits as wait() does.
    void waitTakingInput(int ms, const std::function<bool()> &stop) override;
    void later(int ms, std::function<void()> fn) override;

private:
    QObject m_timers;
};
