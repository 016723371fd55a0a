/*
 * Keeps the monitor's bounded rows and the index of filtered rows in step. Each row has a running
 * position: m_first plus its offset in m_rows. m_shown holds the sorted positions of the rows the
 * filter passes, so dropping old rows only trims the front of both deques. append() runs decode,
 * plan, makeRoom and add in that order; plan has to come before the other two because it reads the
 * state they change.
 */
#include "pages/monitor/MonitorRows.h"

#include "lan/monitor/MonitorDecoder.h"

#include <algorithm>

// The exact tests run first, and the text search runs only when every set part passes; the peer
// address is matched case-sensitively, unlike the other fields.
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
    std::vector<MonitorRow> decoded = decode(std::move(entries));
    const Change change = plan(decoded);
    makeRoom(decoded.size());
    add(std::move(decoded));
    return change;
}

std::vector<MonitorRow> MonitorRows::decode(std::vector<MonitorEntry> entries)
{
    std::vector<MonitorRow> decoded;
    // Only the newest `capacity` could stay.
    std::size_t first = 0;
    if (entries.size() > m_capacity)
        first = entries.size() - m_capacity;
    decoded.reserve(entries.size() - first);
    for (std::size_t i = first; i < entries.size(); ++i) {
        MonitorEntry &entry = entries[i];
        // Numbers at or below the last accepted one are skipped, which removes a snapshot's
        // overlap with a subscription. A lower number that follows a higher one in the same batch
        // is dropped too.
        if (entry.number <= m_lastNumber)
            continue;
        m_lastNumber = entry.number;
        const MonitorDecoding decoding = MonitorDecoder::decode(entry);
        decoded.push_back({std::move(entry), decoding.kind, decoding.summary()});
    }
    return decoded;
}

MonitorRows::Change MonitorRows::plan(const std::vector<MonitorRow> &decoded) const
{
    Change change;
    const std::size_t total = m_rows.size() + decoded.size();
    // kept is the position of the first row left after makeRoom. For example, capacity 100, 90
    // rows from m_first 10 and 20 decoded give total 110, so kept is 20, and every shown position
    // below 20 is counted by binary search in the sorted m_shown.
    const quint64 kept = m_first + (total > m_capacity ? total - m_capacity : 0);
    change.removedShown =
        int(std::lower_bound(m_shown.begin(), m_shown.end(), kept) - m_shown.begin());
    QMap<QString, QString> centrals;
    for (const MonitorRow &row : decoded) {
        if (m_filter.matches(row))
            ++change.addedShown;
        const MonitorEntry &entry = row.entry;
        // After the first change is found the lookups stop; a name counts only when it is
        // non-empty and differs, matching what add() stores.
        if (entry.centralMac.isEmpty() || change.centralsChanged)
            continue;
        const auto known = m_centrals.find(entry.centralMac);
        change.centralsChanged = known == m_centrals.end() ||
                                 (!entry.centralName.isEmpty() && *known != entry.centralName);
    }
    return change;
}

void MonitorRows::makeRoom(std::size_t count)
{
    // Positions keep counting through m_first, so shown positions older than it are stale and are
    // trimmed next.
    while (!m_rows.empty() && m_rows.size() + count > m_capacity) {
        m_rows.pop_front();
        ++m_first;
    }
    while (!m_shown.empty() && m_shown.front() < m_first)
        m_shown.pop_front();
}

void MonitorRows::add(std::vector<MonitorRow> decoded)
{
    for (MonitorRow &row : decoded) {
        const MonitorEntry &entry = row.entry;
        if (!entry.centralMac.isEmpty()) {
            const auto known = m_centrals.find(entry.centralMac);
            // A new MAC is stored even with an empty name, and an empty name never overwrites a
            // known one.
            if (known == m_centrals.end())
                m_centrals.insert(entry.centralMac, entry.centralName);
            else if (!entry.centralName.isEmpty())
                *known = entry.centralName;
        }
        m_rows.push_back(std::move(row));
        if (m_filter.matches(m_rows.back()))
            m_shown.push_back(m_first + m_rows.size() - 1);
    }
}

void MonitorRows::setFilter(MonitorFilter filter)
{
    m_filter = std::move(filter);
    // Rebuilt in one pass over all the held rows, the one step here whose cost is the whole
    // buffer.
    m_shown.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_filter.matches(m_rows[i]))
            m_shown.push_back(m_first + i);
}

void MonitorRows::clear()
{
    // m_first moves past the cleared rows so positions keep rising; m_lastNumber is kept, so
    // entries already seen are not accepted again.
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
    // operator[] inserts an empty name for an unseen MAC, which the given name then fills; an
    // existing non-empty name is kept.
    QString &known = m_centrals[mac];
    if (known.isEmpty())
        known = name;
}
