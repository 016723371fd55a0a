#pragma once

#include "model/TMyList.h"

#include <QList>

#include <algorithm>

// Sorts a table in place by id, highest first, and keeps that order. Walked from its end
// the table then gives records marked for deletion first (most negative first), then
// new records (id 0), then stored records by increasing id.
template <class T>
void sortByIdDescending(TMyList<T> &table)
{
    QList<T *> rows(table.begin(), table.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const T *a, const T *b) { return b->id < a->id; });
    table.Clear();
    for (T *row : rows)
        table.Add(row);
}

// The rows of a table as they stand, in the order given; a walk over this copy is not
// disturbed when an upload takes a deleted row out of the table.
template <class T>
QList<T *> rowsOf(const TMyList<T> &table, bool fromEnd)
{
    QList<T *> rows(table.begin(), table.end());
    if (fromEnd)
        std::reverse(rows.begin(), rows.end());
    return rows;
}
