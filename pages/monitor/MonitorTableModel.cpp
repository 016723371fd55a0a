/*
 * Presents MonitorRows as a Qt table model. Incoming batches wait in m_pending, which is capped at
 * the capacity. applyPending() moves them through decode, plan, makeRoom and add. The begin/end
 * notifications bracket each structural change, using the counts that plan() worked out
 * beforehand. A filter change or a clear resets the whole model.
 */
#include "pages/monitor/MonitorTableModel.h"

#include "app/Messages.h"
#include "pages/monitor/MonitorText.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

// Entries decoded between two looks at the clock.
constexpr std::size_t SliceEntries = 64;

} // namespace

MonitorTableModel::MonitorTableModel(std::size_t capacity, QObject *parent)
    : QAbstractTableModel(parent), m_capacity(capacity), m_rows(capacity)
{}

void MonitorTableModel::queue(std::vector<MonitorEntry> batch)
{
    for (MonitorEntry &entry : batch)
        m_pending.push_back(std::move(entry));
    // Only the newest capacity entries could ever become rows, so older ones are dropped as they
    // arrive, whether paused or not.
    while (m_pending.size() > m_capacity)
        m_pending.pop_front();
}

bool MonitorTableModel::applyPending(std::chrono::microseconds budget)
{
    // While paused nothing is decoded, so the queue absorbs the traffic and the table stays still.
    if (m_paused || m_pending.empty())
        return false;
    QElapsedTimer clock;
    clock.start();
    // Decoded a slice at a time until the budget is spent; the view then hears of one
    // removal and one insertion however many slices it took.
    std::vector<MonitorRow> decoded;
    // At least one slice is always decoded, even with a spent budget, so every call with pending
    // entries makes progress. The loop also stops once the decoded rows alone reach the capacity.
    do {
        const std::size_t count = std::min(SliceEntries, m_pending.size());
        std::vector<MonitorEntry> slice(std::make_move_iterator(m_pending.begin()),
                                        std::make_move_iterator(m_pending.begin() + count));
        m_pending.erase(m_pending.begin(), m_pending.begin() + count);
        std::vector<MonitorRow> rows = m_rows.decode(std::move(slice));
        decoded.insert(decoded.end(), std::make_move_iterator(rows.begin()),
                       std::make_move_iterator(rows.end()));
    } while (!m_pending.empty() && decoded.size() < m_capacity &&
             clock.nsecsElapsed() <
                 std::chrono::duration_cast<std::chrono::nanoseconds>(budget).count());

    // Only the newest that fit can stay.
    if (decoded.size() > m_capacity)
        decoded.erase(decoded.begin(), decoded.end() - qsizetype(m_capacity));
    // plan() must read the rows before makeRoom() and add() change them, and the view is told
    // before each change. For example, with 3 shown rows leaving, rows 0 to 2 are announced as
    // removed.
    const MonitorRows::Change change = m_rows.plan(decoded);
    if (change.removedShown > 0)
        beginRemoveRows({}, 0, change.removedShown - 1);
    m_rows.makeRoom(decoded.size());
    if (change.removedShown > 0)
        endRemoveRows();
    // Insertions start after the surviving shown rows, counted after makeRoom(). For example, 10
    // shown rows, 3 removed and 5 added give rows 7 to 11.
    const int first = m_rows.shownCount();
    if (change.addedShown > 0)
        beginInsertRows({}, first, first + change.addedShown - 1);
    m_rows.add(std::move(decoded));
    if (change.addedShown > 0)
        endInsertRows();
    if (change.centralsChanged)
        emit centralsChanged();
    // True whenever entries left the queue, even if every one was already seen and no row changed.
    return true;
}

void MonitorTableModel::clear()
{
    beginResetModel();
    // Pending entries go too, so nothing queued before the clear shows up afterwards.
    m_rows.clear();
    m_pending.clear();
    endResetModel();
}

void MonitorTableModel::setFilter(MonitorFilter filter)
{
    beginResetModel();
    m_rows.setFilter(std::move(filter));
    endResetModel();
}

void MonitorTableModel::nameCentral(const QString &mac, const QString &name)
{
    // The signal fires only when the MAC was new; filling in the empty name of a known MAC emits
    // nothing.
    const qsizetype known = m_rows.centrals().size();
    m_rows.nameCentral(mac, name);
    if (m_rows.centrals().size() != known)
        emit centralsChanged();
}

int MonitorTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.shownCount();
}

int MonitorTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonitorTableModel::data(const QModelIndex &index, int role) const
{
    // Only the display role is served; an index past the shown rows gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.shownCount())
        return {};
    const MonitorRow &row = m_rows.shown(index.row());
    switch (index.column()) {
    case Number:
        return QString::number(row.entry.number);
    case Time:
        return MonitorText::time(row.entry.timeUs);
    case Direction:
        return MonitorText::direction(row.entry.direction);
    case Central:
        return MonitorText::central(row.entry);
    case Peer:
        return MonitorText::endpoint(row.entry.peer);
    case Kind:
        return row.kind;
    case Summary:
        return row.summary;
    }
    return {};
}

QVariant MonitorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case Number:
        return MON_NUMERO;
    case Time:
        return MON_HORA;
    case Direction:
        return MON_DIRECAO;
    case Central:
        return MON_CENTRAL;
    case Peer:
        return MON_ENDERECO;
    case Kind:
        return MON_TIPO;
    case Summary:
        return MON_RESUMO;
    }
    return {};
}
