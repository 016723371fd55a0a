#pragma once

#include <functional>

// Every fixed wait of the program goes through a Pacer, so that tests can replace
// real sleeps with a recorder that returns at once.
class Pacer
{
public:
    virtual ~Pacer() = default;
    virtual void wait(int ms) = 0;
    // As wait(), for a wait the user may end early: the user's input is handled meanwhile,
    // and the wait ends as soon as stop() is true. Pacers that take no input wait as
    // wait() does.
    virtual void waitTakingInput(int ms, const std::function<bool()> &stop) { wait(ms); }
    // Runs fn once ms milliseconds have passed (a one-shot timer). By default the wait
    // happens here and fn runs before this returns; a pacer on the UI thread runs fn
    // later from the event loop instead, after the current event has been handled.
    virtual void later(int ms, std::function<void()> fn)
    {
        wait(ms);
        fn();
    }
};

// Blocks the calling thread for the requested time.
class SleepingPacer final : public Pacer
{
public:
    void wait(int ms) override;
};
