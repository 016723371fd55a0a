/*
 * Wraps one named Qt SQL connection to the IR code database file through the QIBASE driver. The
 * constructor only registers the connection and sets its parameters; available() checks the driver
 * and the file without opening anything, connect() opens, and loadBrands() and forEachRow() open
 * on demand, run one forward-only query and report failures through lastError(). The destructor
 * closes the connection before removing its name.
 */
#include "model/TDataModule1.h"

#include "model/IrCodeDatabaseRecords.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Every module gets a connection name of its own, so that tests may hold several.
QString nextConnectionName()
{
    // fetchAndAddRelaxed returns the value before the increment, so the first module gets
    // "Firebird-0" and the next "Firebird-1", even when built on different threads.
    static QAtomicInt counter;
    return u"Firebird-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TDataModule1::TDataModule1(QString databaseFile)
    : m_databaseFile(std::move(databaseFile)), m_connectionName(nextConnectionName())
{
    // Without the driver the registered database is invalid; available() and connect() check for
    // that instead of failing here.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, m_connectionName);
    // No host name: the embedded engine opens the file itself. The driver always
    // speaks dialect 3.
    db.setDatabaseName(m_databaseFile);
    db.setUserName(QLatin1String(userName));
    db.setPassword(QLatin1String(password));
    // Text columns are decoded as UTF-8.
    db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
}

TDataModule1::~TDataModule1()
{
    // disconnect()'s own handle is gone by the time the name is removed, so no handle to the
    // connection is left alive here.
    disconnect();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool TDataModule1::available()
{
    // The false argument fetches the registered connection without opening it.
    if (!QSqlDatabase::database(m_connectionName, false).isValid()) {
        m_lastError = u"The Firebird database driver is not available"_s;
        return false;
    }
    const QFileInfo file(m_databaseFile);
    if (!file.isFile() || !file.isReadable()) {
        m_lastError = u"The database file %1 cannot be read"_s.arg(m_databaseFile);
        return false;
    }
    m_lastError.clear();
    return true;
}

bool TDataModule1::connect()
{
    // Closing first makes a repeated connect() reopen with the parameters as they are now.
    disconnect();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isValid()) {
        m_lastError = u"The Firebird database driver is not available"_s;
        return false;
    }
    if (!db.open()) {
        m_lastError = db.lastError().text();
        return false;
    }
    m_lastError.clear();
    return true;
}

void TDataModule1::disconnect()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
}

bool TDataModule1::connected() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool TDataModule1::loadBrands(TIRMarcas &marcas)
{
    // A failed connect() has already set lastError().
    if (!connected() && !connect())
        return false;
    QSqlQuery qryIRS(QSqlDatabase::database(m_connectionName, false));
    // Rows are read once, front to back, so the driver need not keep them for scrolling back.
    qryIRS.setForwardOnly(true);
    if (!qryIRS.exec(u"SELECT ID_MARCA,MARCA_NOME from TB_MARCAS ORDER BY MARCA_NOME;"_s)) {
        m_lastError = qryIRS.lastError().text();
        return false;
    }
    while (qryIRS.next())
        marcas.Add(std::make_unique<TIRMarca>(qryIRS.value(0).toInt(),
                                              qryIRS.value(1).toString().toUpper()));
    return true;
}

bool TDataModule1::forEachRow(const QString &statement,
                              const std::function<void(const QSqlQuery &)> &row)
{
    if (!connected() && !connect())
        return false;
    QSqlQuery qryIRS(QSqlDatabase::database(m_connectionName, false));
    qryIRS.setForwardOnly(true);
    if (!qryIRS.exec(statement)) {
        m_lastError = qryIRS.lastError().text();
        return false;
    }
    while (qryIRS.next())
        row(qryIRS);
    // Releases the result set; the connection itself stays open for the caller to close.
    qryIRS.finish();
    return true;
}
