#include "pages/monitor/MonitorRows.h"

#include "lan/monitor/MonitorDecoder.h"

bool MonitorFilter::matches(const MonitorRow &row) const
{
    if (!centralMac.isEmpty() && row.entry.centralMac != centralMac)
        return false;
    if (!kind.isEmpty() && row.kind != kind)
        return false;
    if (direction && row.entry.direction != *direction)
        return false;
    if (text.isEmpty())
        return true;
    return row.summary.contains(text, Qt::CaseInsensitive) ||
           row.entry.centralName.contains(text, Qt::CaseInsensitive) ||
           row.entry.centralMac.contains(text, Qt::CaseInsensitive) ||
           monitorAddressText(row.entry.peer.address).contains(text);
}

MonitorRows::MonitorRows(std::size_t capacity) : m_capacity(capacity) {}

MonitorRows::Change MonitorRows::append(std::vector<MonitorEntry> entries)
{
    Change change;
    const int shownBefore = shownCount();
    for (MonitorEntry &entry : entries) {
        if (entry.number <= m_lastNumber)
            continue;
        m_lastNumber = entry.number;
        const MonitorDecoding decoding = MonitorDecoder::decode(entry);
        if (!entry.centralMac.isEmpty()) {
            const auto known = m_centrals.find(entry.centralMac);
            if (known == m_centrals.end()) {
                m_centrals.insert(entry.centralMac, entry.centralName);
                change.centralsChanged = true;
            } else if (!entry.centralName.isEmpty() && *known != entry.centralName) {
                *known = entry.centralName;
                change.centralsChanged = true;
            }
        }
        m_rows.push_back({std::move(entry), decoding.kind, decoding.summary()});
        if (m_filter.matches(m_rows.back())) {
            m_shown.push_back(m_first + m_rows.size() - 1);
            ++change.addedShown;
        }
    }
    while (m_rows.size() > m_capacity) {
        m_rows.pop_front();
        ++m_first;
    }
    // Rows dropped in this very batch were never shown to anyone: they are taken back
    // from the added count instead of being reported as removed.
    while (!m_shown.empty() && m_shown.front() < m_first) {
        m_shown.pop_front();
        if (change.removedShown < shownBefore)
            ++change.removedShown;
        else
            --change.addedShown;
    }
    return change;
}

void MonitorRows::setFilter(MonitorFilter filter)
{
    m_filter = std::move(filter);
    m_shown.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_filter.matches(m_rows[i]))
            m_shown.push_back(m_first + i);
}

void MonitorRows::clear()
{
    m_first += m_rows.size();
    m_rows.clear();
    m_shown.clear();
}

const MonitorRow &MonitorRows::shown(int i) const
{
    return m_rows[std::size_t(m_shown[std::size_t(i)] - m_first)];
}

std::vector<MonitorEntry> MonitorRows::shownEntries() const
{
    std::vector<MonitorEntry> entries;
    entries.reserve(m_shown.size());
    for (int i = 0; i < shownCount(); ++i)
        entries.push_back(shown(i).entry);
    return entries;
}

void MonitorRows::nameCentral(const QString &mac, const QString &name)
{
    if (mac.isEmpty())
        return;
    QString &known = m_centrals[mac];
    if (known.isEmpty())
        known = name;
}
