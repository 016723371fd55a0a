#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// Keeps the handlers of LAN input (datagrams from centrals and cameras) from running
// inside one another. A handler may open a nested event loop (a paced wait, a message
// box); input that arrives meanwhile is not handled inside it but held by its listener
// and handed on, in arrival order, once the outermost handler has returned. Handlers
// started by the user (a click, a timer) still hear the answers they wait for. Per thread:
// each listener's owner thread has a gate of its own.
namespace LanInputGate {

// Marks a handler of LAN input as running on this thread for its lifetime.
class Handling
{
public:
    Handling();
    ~Handling();
    Handling(const Handling &) = delete;
    Handling &operator=(const Handling &) = delete;
};

// Whether a handler of LAN input is running on this thread, so that what this thread
// handles now would run inside it.
bool busy();

// Runs resume from the event loop, after the current event, once no handler of LAN input
// runs on this thread any more; dropped when context is gone by then.
void whenFree(QObject *context, std::function<void()> resume);

} // namespace LanInputGate
