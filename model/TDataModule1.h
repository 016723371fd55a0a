#pragma once

#include <QString>

#include <functional>

class QSqlQuery;
class TIRMarcas;

// The IR code database "IRS.FDB": a read-only Firebird file opened with the embedded
// engine (no server, the file path alone), user SYSDBA, dialect 3. One connection, opened
// for each query and closed again by the callers when they are done.
class TDataModule1
{
public:
    static constexpr const char *userName = "SYSDBA";
    static constexpr const char *password = "plumtrace";

    // databaseFile: the full path of IRS.FDB.
    explicit TDataModule1(QString databaseFile);
    ~TDataModule1();
    TDataModule1(const TDataModule1 &) = delete;
    TDataModule1 &operator=(const TDataModule1 &) = delete;

    const QString &databaseFile() const { return m_databaseFile; }

    // Whether the database can be opened, without opening it (which loads the database
    // engine): its driver is there and its file can be read. False with lastError().
    bool available();
    // Opens the connection (after closing it); false with lastError() when the file is
    // missing or cannot be read as a database.
    bool connect();
    void disconnect();
    bool connected() const;
    QString lastError() const { return m_lastError; }

    // Appends every brand in name order, its name in upper case; opens the connection
    // when needed. False with lastError() when the query fails.
    bool loadBrands(TIRMarcas &marcas);

    // Runs one read statement and hands every row, in the order the database returns
    // them, to `row`; the query is closed afterwards. Opens the connection when needed.
    // False with lastError() when the statement fails.
    bool forEachRow(const QString &statement, const std::function<void(const QSqlQuery &)> &row);

private:
    QString m_databaseFile;
    QString m_connectionName; // conIRDBX
    QString m_lastError;
};
