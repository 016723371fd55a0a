/*
 * Turns the process's LAN monitor into a capture file. The constructor subscribes to the monitor.
 * save() takes the recorded entries and the count of evicted ones, drops the subscription, and
 * writes the entries with the program version as the capture's writer.
 */
#include "tools/kivoctl/Capture.h"

#include "app/FuncoesKivo.h"
#include "lan/monitor/CaptureFile.h"

#include <iostream>

CaptureRecording::CaptureRecording(QString path, LanMonitor &monitor)
    : m_path(std::move(path)), m_monitor(monitor), m_subscription(monitor.subscribe())
{}

bool CaptureRecording::save()
{
    const std::vector<MonitorEntry> entries = m_monitor.snapshot();
    const quint64 lost = m_monitor.evicted();
    // The entries and the lost count are both read before the subscription is released; a non-zero
    // count is added to the report after the packet count.
    m_subscription.reset();
    QString error;
    if (!CaptureFile::write(m_path, entries, QStringLiteral("kivoctl %1").arg(FileVersion()),
                            &error)) {
        std::cerr << "kivoctl: error: " << error.toStdString() << "\n";
        return false;
    }
    std::cerr << "capture: " << entries.size() << " packets written to " << m_path.toStdString();
    if (lost > 0)
        std::cerr << " (the " << lost << " oldest did not fit and are missing)";
    std::cerr << "\n";
    return true;
}
