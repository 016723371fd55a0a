#include "pages/monitor/MonitorTableModel.h"

#include "app/Messages.h"
#include "pages/monitor/MonitorText.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

// Entries decoded between two looks at the clock.
constexpr std::size_t SliceEntries = 256;

} // namespace

MonitorTableModel::MonitorTableModel(std::size_t capacity, QObject *parent)
    : QAbstractTableModel(parent), m_capacity(capacity), m_rows(capacity)
{}

void MonitorTableModel::queue(std::vector<MonitorEntry> batch)
{
    for (MonitorEntry &entry : batch)
        m_pending.push_back(std::move(entry));
    while (m_pending.size() > m_capacity)
        m_pending.pop_front();
}

bool MonitorTableModel::applyPending(std::chrono::microseconds budget)
{
    if (m_paused || m_pending.empty())
        return false;
    QElapsedTimer clock;
    clock.start();
    bool centrals = false;
    do {
        const std::size_t count = std::min(SliceEntries, m_pending.size());
        std::vector<MonitorEntry> slice(std::make_move_iterator(m_pending.begin()),
                                        std::make_move_iterator(m_pending.begin() + count));
        m_pending.erase(m_pending.begin(), m_pending.begin() + count);

        // The rows are changed first and the view told after, in the order of the
        // change: the front rows left, then the new ones came.
        const int before = m_rows.shownCount();
        const MonitorRows::Change change = m_rows.append(std::move(slice));
        if (change.removedShown > 0) {
            beginRemoveRows({}, 0, change.removedShown - 1);
            endRemoveRows();
        }
        if (change.addedShown > 0) {
            const int first = before - change.removedShown;
            beginInsertRows({}, first, first + change.addedShown - 1);
            endInsertRows();
        }
        centrals = centrals || change.centralsChanged;
    } while (!m_pending.empty() &&
             clock.nsecsElapsed() <
                 std::chrono::duration_cast<std::chrono::nanoseconds>(budget).count());
    if (centrals)
        emit centralsChanged();
    return true;
}

void MonitorTableModel::clear()
{
    beginResetModel();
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
