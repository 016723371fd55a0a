#pragma once

#include "pages/monitor/MonitorRows.h"

#include <QAbstractTableModel>

#include <chrono>
#include <cstddef>
#include <deque>
#include <vector>

// The monitor window's table. Batches from the LAN monitor are queued as they come and
// turned into rows by applyPending() a slice at a time, so that a flood never keeps the
// event loop busy for long; paused, the queue keeps filling (up to the capacity, the
// oldest dropped) and the table stands still.
class MonitorTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Time, Direction, Central, Peer, Kind, Summary, ColumnCount };

    explicit MonitorTableModel(std::size_t capacity, QObject *parent = nullptr);

    void queue(std::vector<MonitorEntry> batch);
    // Adds queued entries until they run out or `budget` has passed; false when paused or
    // nothing was waiting.
    bool applyPending(std::chrono::microseconds budget);
    std::size_t pending() const { return m_pending.size(); }

    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    // Forgets the rows and what waits to be added.
    void clear();
    void setFilter(MonitorFilter filter);

    const MonitorRows &rows() const { return m_rows; }
    void nameCentral(const QString &mac, const QString &name);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void centralsChanged();

private:
    const std::size_t m_capacity;
    MonitorRows m_rows;
    std::deque<MonitorEntry> m_pending;
    bool m_paused = false;
};
