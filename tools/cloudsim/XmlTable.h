#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace cloudsim {

// The answer document of a table download: one element per row under the root, one
// attribute per field, in the order given.
QString xmlTable(const QString &rootName, const QStringList &attributes,
                 const QList<QVariantMap> &rows);

// "id" followed by every column of the table.
QStringList columnNames(const QString &table);

} // namespace cloudsim
