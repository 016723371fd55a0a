#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// Ends the program in order on SIGTERM and SIGINT (a session logout, kill, Ctrl+C). A
// signal handler may do next to nothing, so it only writes the signal's number into a
// socket pair; a notifier on the thread that created this object reads it there, in the
// event loop, and hands it to `onSignal`, which may then log and ask the application to
// quit. While it lives it replaces the handlers of both signals, and it puts the
// previous ones back when it goes. One at a time per process.
class TerminationSignals
{
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // False when the socket pair could not be made: the signals keep their handlers.
    bool installed() const { return m_notifier != nullptr; }

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    int m_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousTerm = {};
    struct sigaction m_previousInt = {};
};
