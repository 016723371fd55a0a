#pragma once

#include <QObject>

#include <atomic>
#include <functional>

// Runs work on the thread of context and waits until it has run, like a blocking queued
// call, but gives up once stop is set so that a thread shutting down never waits forever
// for a thread that is itself waiting for it. Runs work at once when already on that
// thread. Returns whether work ran. A call given up on is dropped with context.
bool runOnOwnerThread(QObject *context, const std::function<void()> &work,
                      const std::atomic<bool> &stop);
