/*
 * Collects stream bytes and hands back each LF-ended line or MaxLine piece, keeping the unfinished
 * tail for the next feed.
 */
#include "lan/monitor/MonitorLineSplitter.h"

QList<QByteArray> MonitorLineSplitter::feed(const char *data, qsizetype size)
{
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < size; ++i) {
        m_pending.append(data[i]);
        if (data[i] == '\n' || m_pending.size() >= MaxLine)
            lines.append(std::exchange(m_pending, {}));
    }
    return lines;
}

QByteArray MonitorLineSplitter::takeRest()
{
    return std::exchange(m_pending, {});
}
