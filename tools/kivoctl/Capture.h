#pragma once

#include "lan/monitor/LanMonitor.h"

#include <QString>

#include <memory>

// kivoctl --capture FILE: the LAN monitor records from before the command starts, and
// what it recorded is written to FILE as a pcapng capture when the command has ended,
// whether it succeeded or not (a transfer that stopped halfway is what support wants to
// see).
class CaptureRecording
{
public:
    explicit CaptureRecording(QString path, LanMonitor &monitor = LanMonitor::process());

    // Writes the file and tells on stderr how many packets it holds; false, with the
    // reason on stderr, when it cannot be written.
    bool save();

private:
    QString m_path;
    LanMonitor &m_monitor;
    std::unique_ptr<LanMonitor::Subscription> m_subscription;
};
