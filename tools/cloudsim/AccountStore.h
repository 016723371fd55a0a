#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace cloudsim {

// The SQLite store of one account service: one table per entity of Schema.h, every row
// with an integer "id". Rows travel as maps from column name to value.
class AccountStore
{
public:
    using Row = QVariantMap;

    AccountStore();
    ~AccountStore();
    AccountStore(const AccountStore &) = delete;
    AccountStore &operator=(const AccountStore &) = delete;

    // path is a file name or ":memory:"; creates missing tables.
    bool open(const QString &path, QString *error);
    bool hasUsers() const;

    // Columns missing from values get 0 or the empty text; an "id" in values is kept.
    // Returns the row's id, or 0 on failure.
    int insert(const QString &table, const Row &values);
    bool update(const QString &table, int id, const Row &values);
    bool remove(const QString &table, int id);
    bool exists(const QString &table, int id) const;
    std::optional<Row> row(const QString &table, int id) const;
    // Rows in id order, filtered by an SQL condition on quoted column names.
    QList<Row> select(const QString &table, const QString &where = {},
                      const QVariantList &binds = {}) const;

private:
    QString m_connection;
};

} // namespace cloudsim
