#pragma once

#include <QList>
#include <QString>

namespace cloudsim {

// One column of a stored table. The column carries the attribute name of the XML answers;
// param is the name of the upload parameter that fills it (usually the same).
struct Column
{
    QString name;
    bool isInt;
    QString param;
};

// A stored table of the account service. Rows have an integer "id" besides the columns.
struct Entity
{
    QString table;
    QList<Column> columns;
    QString parentColumn;  // column holding the parent row's id, or empty
    QString parentTable;   // table the parent row lives in
    QString syncOperation; // the upload operation for this table, or empty

    const Column *column(const QString &name) const;
};

// Every table of the store, in creation order.
const QList<Entity> &entities();
const Entity &entity(const QString &table);

} // namespace cloudsim
