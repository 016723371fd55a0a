#pragma once

#include "lan/monitor/MonitorEntry.h"

#include <QMap>
#include <QString>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

// One entry as the monitor window lists it: the entry and what its decoding says, kept
// short (the kind and the summary line); the detail pane decodes it again when shown.
struct MonitorRow
{
    MonitorEntry entry;
    QString kind;
    QString summary;
};

// What the monitor window shows: empty or unset parts let everything through.
struct MonitorFilter
{
    QString centralMac;
    QString kind;
    std::optional<MonitorDirection> direction;
    // Looked for, ignoring case, in the summary, the central's name and MAC and the
    // peer's address.
    QString text;

    bool matches(const MonitorRow &row) const;
};

// The rows of the monitor window: at most `capacity` of them, the oldest leaving first,
// and the ones the filter lets through, kept in step as batches arrive so that a batch
// costs its own size, never a pass over everything held.
class MonitorRows
{
public:
    explicit MonitorRows(std::size_t capacity);

    struct Change
    {
        int removedShown = 0; // rows that leave the front of the shown ones
        int addedShown = 0;   // rows added at the end of the shown ones
        bool centralsChanged = false;
    };
    // Adds the entries newer than the last one added (a snapshot and the first batch of a
    // subscription may overlap), then drops the oldest past the capacity.
    Change append(std::vector<MonitorEntry> entries);

    // append() in three steps, so that a view can be told before the rows change:
    // decode() reads the new entries (the costly part, done in slices) and keeps at most
    // the capacity's newest, plan() says what adding them changes, add() does it.
    std::vector<MonitorRow> decode(std::vector<MonitorEntry> entries);
    Change plan(const std::vector<MonitorRow> &decoded) const;
    // Drops the oldest rows that make room for `count` more.
    void makeRoom(std::size_t count);
    void add(std::vector<MonitorRow> decoded);

    void setFilter(MonitorFilter filter);
    const MonitorFilter &filter() const { return m_filter; }
    void clear();

    std::size_t size() const { return m_rows.size(); }
    int shownCount() const { return int(m_shown.size()); }
    const MonitorRow &shown(int i) const;
    std::vector<MonitorEntry> shownEntries() const;

    // The centrals seen in the rows (and named beforehand), MAC to name.
    const QMap<QString, QString> &centrals() const { return m_centrals; }
    // Makes a central known before any of its traffic is seen.
    void nameCentral(const QString &mac, const QString &name);

private:
    const std::size_t m_capacity;
    std::deque<MonitorRow> m_rows;
    quint64 m_first = 0;         // position of m_rows.front() since the start
    std::deque<quint64> m_shown; // positions of the rows the filter lets through
    quint64 m_lastNumber = 0;
    MonitorFilter m_filter;
    QMap<QString, QString> m_centrals;
};
