/*
 * Keeps each entity table of the schema in one SQLite database, reached through a named Qt SQL
 * connection of its own, so several stores can be open at once. open must succeed before any other
 * call, because every query looks the connection up by name; it creates each table with an
 * autoincrement "id" and one NOT NULL column per schema column. insert, update and select build
 * their SQL from the schema's columns and bind every value by position, so values are never pasted
 * into the SQL text. row and exists are thin wrappers over select.
 */
#include "tools/cloudsim/AccountStore.h"

#include "tools/cloudsim/Schema.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
// Wraps a table or column name in double quotes so SQL keywords and unusual names are read as
// identifiers.
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// A null text (an empty SOAP element) binds as SQL NULL; store it as the empty text.
QString placeholder(const Column &column)
{
    return column.isInt ? u"?"_s : u"COALESCE(?, '')"_s;
}

// Brings a bound value to the column's type. An int column turns a missing value into 0 and
// converts anything else, so "12" binds as 12. A text column binds the value's text; a missing
// value gives a null text, which the COALESCE placeholder stores as ''.
QVariant normalised(const Column &column, const QVariant &value)
{
    if (column.isInt)
        return value.isValid() ? value.toInt() : 0;
    return value.toString();
}
} // namespace

AccountStore::AccountStore()
{
    // Connection names are global to the Qt SQL module, so the shared atomic counter gives each
    // store a distinct name, even one built on another thread: "cloudsim-store-0", then
    // "cloudsim-store-1".
    static QAtomicInt counter;
    m_connection = u"cloudsim-store-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

AccountStore::~AccountStore()
{
    // The check is needed because open may never have been called. The handle is fetched without
    // opening it and is dropped before removeDatabase, so no live handle still refers to the
    // connection.
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool AccountStore::open(const QString &path, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    // Tables that already exist in the file are kept as they are; only missing ones are created.
    for (const Entity &e : entities()) {
        QStringList columns{u"\"id\" INTEGER PRIMARY KEY AUTOINCREMENT"_s};
        for (const Column &c : e.columns)
            columns << quoted(c.name) + (c.isInt ? u" INTEGER NOT NULL DEFAULT 0"_s
                                                 : u" TEXT NOT NULL DEFAULT ''"_s);
        QSqlQuery query(db);
        if (!query.exec(u"CREATE TABLE IF NOT EXISTS %1 (%2)"_s.arg(quoted(e.table),
                                                                    columns.join(u", "_s)))) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool AccountStore::hasUsers() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    return query.exec(u"SELECT COUNT(*) FROM \"usuarios\""_s) && query.next() &&
           query.value(0).toInt() > 0;
}

int AccountStore::insert(const QString &table, const Row &values)
{
    const Entity &e = entity(table);
    QStringList names;
    QStringList marks;
    QVariantList binds;
    // An id above zero is written explicitly, so a seed or caller can choose it; otherwise id is
    // left out and SQLite assigns the next one. A duplicate explicit id makes the insert fail, and
    // the method then answers 0.
    if (values.contains(u"id"_s) && values.value(u"id"_s).toInt() > 0) {
        names << quoted(u"id"_s);
        marks << u"?"_s;
        binds << values.value(u"id"_s).toInt();
    }
    // Every schema column is bound, not just those in values, so absent ones get 0 or the empty
    // text through normalised.
    for (const Column &c : e.columns) {
        names << quoted(c.name);
        marks << placeholder(c);
        binds << normalised(c, values.value(c.name));
    }
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(quoted(table), names.join(u','),
                                                           marks.join(u',')));
    for (const QVariant &b : binds)
        query.addBindValue(b);
    if (!query.exec())
        return 0;
    // lastInsertId is the row's id, whether the caller gave it or SQLite assigned it.
    return query.lastInsertId().toInt();
}

bool AccountStore::update(const QString &table, int id, const Row &values)
{
    const Entity &e = entity(table);
    QStringList sets;
    QVariantList binds;
    for (const Column &c : e.columns) {
        if (!values.contains(c.name))
            continue;
        sets << quoted(c.name) + u" = "_s + placeholder(c);
        binds << normalised(c, values.value(c.name));
    }
    // With no schema columns in values nothing is written; the answer then only says whether the
    // row is there.
    if (sets.isEmpty())
        return exists(table, id);
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(u"UPDATE %1 SET %2 WHERE \"id\" = ?"_s.arg(quoted(table), sets.join(u", "_s)));
    for (const QVariant &b : binds)
        query.addBindValue(b);
    query.addBindValue(id);
    // False when no row has this id or when the statement fails.
    return query.exec() && query.numRowsAffected() > 0;
}

bool AccountStore::remove(const QString &table, int id)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(u"DELETE FROM %1 WHERE \"id\" = ?"_s.arg(quoted(table)));
    query.addBindValue(id);
    // False when no row had this id or when the statement fails.
    return query.exec() && query.numRowsAffected() > 0;
}

bool AccountStore::exists(const QString &table, int id) const
{
    return row(table, id).has_value();
}

std::optional<AccountStore::Row> AccountStore::row(const QString &table, int id) const
{
    const QList<Row> rows = select(table, u"\"id\" = ?"_s, {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<AccountStore::Row> AccountStore::select(const QString &table, const QString &where,
                                              const QVariantList &binds) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // where is pasted after " WHERE ", and its "?" marks are filled from binds in order, e.g.
    // where "\"a\" = ? AND \"b\" = ?" with binds {1, "x"}.
    query.prepare(u"SELECT * FROM %1%2 ORDER BY \"id\""_s.arg(
        quoted(table), where.isEmpty() ? QString() : u" WHERE "_s + where));
    for (const QVariant &b : binds)
        query.addBindValue(b);
    QList<Row> rows;
    // A failed query answers an empty list, the same answer as no matching rows.
    if (!query.exec())
        return rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        Row r;
        // Every field, "id" included, goes into the row under its column name.
        for (int k = 0; k < record.count(); ++k)
            r.insert(record.fieldName(k), record.value(k));
        rows.append(r);
    }
    return rows;
}

} // namespace cloudsim
