#pragma once

#include <QHostAddress>

#include <functional>

// Runs the event loop until done() holds or ms milliseconds have passed; returns whether
// done() held.
bool waitUntil(const std::function<bool()> &done, int ms = 3000);

// A UDP port that was free on this address a moment ago.
quint16 freePort(const QHostAddress &address);
