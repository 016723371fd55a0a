#include "model/journal/ChangeJournal.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The journal holds logins and camera passwords: its file is its user's only (0600), made
// so before SQLite opens it, which gives its -wal and -shm files the same mode. Files an
// earlier version made readable by others are narrowed too.
bool makeOwnerOnly(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_CREAT with 0600 gives a missing file its mode, but open leaves an existing file's mode as
    // it was, so fchmod narrows that one too.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        *error = u"%1: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    // The chmod results are ignored because the -wal and -shm files may not exist yet.
    for (const char *suffix : {"-wal", "-shm"})
        ::chmod((name + suffix).constData(), 0600);
    return true;
}

// The order here is the order of the column indexes 0 to 11 that pending reads back.
constexpr auto columns = "row, kind, record_id, temp_id, parent_kind, parent_id, parent_temp, "
                         "central, name, opc, fields, state";

// A null text would be bound as SQL NULL.
QString text(const QString &value)
{
    return value.isNull() ? u""_s : value;
}

QString fieldsText(const QVariantMap &fields)
{
    // Stored as compact JSON text, because the column is NOT NULL TEXT.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact));
}

// Values come back as JSON numbers and texts; the record's fields are ints, texts and flags.
QVariantMap fieldsOf(const QString &text)
{
    // Text that is not a JSON object gives an empty map.
    QVariantMap fields = QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
    for (QVariant &value : fields) {
        // JSON has a single number type, so a field written as 5 may come back as a double or a
        // long long; toInt turns it back into the int 5.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
            value = value.toInt();
    }
    return fields;
}

} // namespace

ChangeJournal::ChangeJournal()
{
    // Each instance takes the next number, so connections are named kivo-journal-0, kivo-journal-1
    // and so on; relaxed ordering is enough because only uniqueness matters.
    static QAtomicInt counter;
    m_connection = u"kivo-journal-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

ChangeJournal::~ChangeJournal()
{
    // The connection exists only after open has called addDatabase; passing false to database
    // keeps it from being reopened only to be closed.
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString ChangeJournal::fileName(const QString &user, const QString &serviceBase)
{
    // The first 12 hex digits of the SHA-1 of the service base tell servers apart, and
    // percent-encoding keeps the login usable inside a file name.
    const QByteArray server =
        QCryptographicHash::hash(serviceBase.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QString::fromLatin1(QUrl::toPercentEncoding(user)) + u'-' + QString::fromLatin1(server) +
           u".sqlite"_s;
}

bool ChangeJournal::open(const QString &path, QString *error)
{
    // Set first, so that path() names the file even when opening fails.
    m_path = path;
    if (!makeOwnerOnly(path, error))
        return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(path);
    // The chain stops at the first failing step. These exec calls run outside inOneCommit, so
    // beginWrite lets each statement commit on its own.
    const bool opened =
        db.open() && exec(u"PRAGMA journal_mode=WAL"_s) && exec(u"PRAGMA synchronous=FULL"_s) &&
        exec(u"CREATE TABLE IF NOT EXISTS changes (row INTEGER PRIMARY KEY AUTOINCREMENT, "
             "kind TEXT NOT NULL, record_id INTEGER NOT NULL, temp_id INTEGER NOT NULL, "
             "parent_kind TEXT NOT NULL, parent_id INTEGER NOT NULL, "
             "parent_temp INTEGER NOT NULL, central TEXT NOT NULL, name TEXT NOT NULL, "
             "opc INTEGER NOT NULL, fields TEXT NOT NULL, state INTEGER NOT NULL)"_s) &&
        exec(u"CREATE TABLE IF NOT EXISTS imports (id INTEGER PRIMARY KEY AUTOINCREMENT, "
             "source_user TEXT NOT NULL, source_user_id INTEGER NOT NULL, "
             "highest_order INTEGER NOT NULL, answers BLOB NOT NULL)"_s) &&
        exec(u"CREATE TABLE IF NOT EXISTS import_rows (import INTEGER NOT NULL, "
             "place INTEGER NOT NULL, state INTEGER NOT NULL, server_id INTEGER NOT NULL, "
             "link INTEGER NOT NULL, PRIMARY KEY (import, place))"_s) &&
        // A read-only file or folder opens but takes no write lock.
        exec(u"BEGIN IMMEDIATE"_s) && exec(u"ROLLBACK"_s);
    if (!opened) {
        // When db.open itself fails, exec never ran, so the reason comes from the connection.
        if (m_error.isEmpty())
            m_error = db.lastError().text();
        *error = m_error;
        // Closing on failure makes isOpen report false.
        db.close();
        return false;
    }
    return true;
}

bool ChangeJournal::isOpen() const
{
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

bool ChangeJournal::exec(const QString &sql, const QVariantList &values)
{
    // Outside inOneCommit this passes straight through; inside, it starts the shared transaction
    // before the first statement.
    if (!beginWrite())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    // Values are bound by position, in the order of the question marks.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

qint64 ChangeJournal::write(JournalChange change)
{
    // Cleared so that lastError describes only this write.
    m_error.clear();
    const QVariantList values{text(change.kind),
                              change.recordId,
                              change.tempId,
                              text(change.parentKind),
                              change.parentId,
                              change.parentTemp,
                              text(change.central),
                              text(change.name),
                              change.opc,
                              fieldsText(change.fields),
                              static_cast<int>(change.state)};
    if (change.row != 0) {
        QVariantList withRow = values;
        // The row number goes last, for the WHERE clause.
        withRow << change.row;
        return exec(u"UPDATE changes SET kind=?, record_id=?, temp_id=?, parent_kind=?, "
                    "parent_id=?, parent_temp=?, central=?, name=?, opc=?, fields=?, state=? "
                    "WHERE row=?"_s,
                    withRow)
                   ? change.row
                   : 0;
    }
    qint64 row = 0;
    // The insert and its temp_id update land in one commit, or neither does.
    if (!inOneCommit([&] {
            row = insert(change, values);
            return row != 0;
        }))
        return 0;
    return row;
}

bool ChangeJournal::inOneCommit(const std::function<bool()> &writes)
{
    // A nested call joins the outer commit, which decides whether to commit or roll back.
    if (m_commitDepth > 0)
        return writes();
    // The transaction begins with the first write (beginWrite), so that a capture that
    // finds nothing to write, as most do, costs no statement at all.
    ++m_commitDepth;
    const bool ok = writes();
    --m_commitDepth;
    // No write began, so there is nothing to commit or roll back; the result is just what writes
    // returned.
    if (!m_began)
        return ok;
    m_began = false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // When a write failed or the commit failed, everything rolls back, and the first error that
    // was recorded is kept.
    if (!ok || !db.commit()) {
        if (m_error.isEmpty())
            m_error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool ChangeJournal::beginWrite()
{
    // Depth 0 means no inOneCommit is running, so the statement commits on its own; m_began means
    // the transaction is already open.
    if (m_commitDepth == 0 || m_began)
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        m_error = db.lastError().text();
        return false;
    }
    m_began = true;
    return true;
}

qint64 ChangeJournal::insert(const JournalChange &change, const QVariantList &values)
{
    if (!beginWrite())
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(u"INSERT INTO changes (kind, record_id, temp_id, parent_kind, parent_id, "
                       "parent_temp, central, name, opc, fields, state) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)) {
        m_error = query.lastError().text();
        return 0;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return 0;
    }
    const qint64 row = query.lastInsertId().toLongLong();
    // A new record is known by the number of its first row.
    if (change.recordId == 0 && change.tempId == 0 &&
        !exec(u"UPDATE changes SET temp_id=row WHERE row=?"_s, {row}))
        return 0;
    return row;
}

bool ChangeJournal::setState(qint64 row, JournalChange::State state)
{
    return exec(u"UPDATE changes SET state=? WHERE row=?"_s, {static_cast<int>(state), row});
}

bool ChangeJournal::resolveTemp(const QString &kind, qint64 tempId, int serverId, qint64 insertRow)
{
    // Example: insert row 7 of a record with temporary id 7 is confirmed as server id 42. Row 7 is
    // marked confirmed first, so the next update skips it. The record's other unconfirmed rows get
    // record_id 42 and temp_id 0, and an insert among them becomes an update (opc 1 becomes 2).
    // Rows whose parent_temp is 7 get parent_id 42.
    return inOneCommit([&] {
        return (insertRow == 0 || setState(insertRow, JournalChange::State::Confirmed)) &&
               exec(u"UPDATE changes SET record_id=?, temp_id=0, opc=CASE WHEN opc=1 THEN 2 "
                    "ELSE opc END WHERE kind=? AND temp_id=? AND state<>?"_s,
                    {serverId, kind, tempId, static_cast<int>(JournalChange::State::Confirmed)}) &&
               exec(u"UPDATE changes SET parent_id=?, parent_temp=0 WHERE parent_kind=? AND "
                    "parent_temp=?"_s,
                    {serverId, kind, tempId});
    });
}

bool ChangeJournal::unsynced(const std::function<bool()> &writes)
{
    // In write-ahead log mode a NORMAL commit is appended to the log without a sync; the
    // log stays whole, and a later FULL commit syncs everything before it.
    if (m_unsyncedDepth > 0)
        return writes();
    if (!exec(u"PRAGMA synchronous=NORMAL"_s))
        return false;
    ++m_unsyncedDepth;
    const bool ok = writes();
    --m_unsyncedDepth;
    // FULL is restored even when the writes failed, and the result is false if either one failed.
    return exec(u"PRAGMA synchronous=FULL"_s) && ok;
}

bool ChangeJournal::remove(qint64 row)
{
    return exec(u"DELETE FROM changes WHERE row=?"_s, {row});
}

bool ChangeJournal::removeConfirmed()
{
    return exec(u"DELETE FROM changes WHERE state=?"_s,
                {static_cast<int>(JournalChange::State::Confirmed)});
}

QList<JournalChange> ChangeJournal::pending() const
{
    QList<JournalChange> changes;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // A failed prepare makes exec fail, so the list comes back empty.
    query.prepare(
        u"SELECT %1 FROM changes WHERE state<>? ORDER BY row"_s.arg(QLatin1String(columns)));
    query.addBindValue(static_cast<int>(JournalChange::State::Confirmed));
    if (!query.exec())
        return changes;
    while (query.next()) {
        JournalChange c;
        c.row = query.value(0).toLongLong();
        c.kind = query.value(1).toString();
        c.recordId = query.value(2).toInt();
        c.tempId = query.value(3).toLongLong();
        c.parentKind = query.value(4).toString();
        c.parentId = query.value(5).toInt();
        c.parentTemp = query.value(6).toLongLong();
        c.central = query.value(7).toString();
        c.name = query.value(8).toString();
        c.opc = query.value(9).toInt();
        c.fields = fieldsOf(query.value(10).toString());
        // The state is cast back from the int that write stored.
        c.state = static_cast<JournalChange::State>(query.value(11).toInt());
        changes << c;
    }
    return changes;
}

bool ChangeJournal::discard()
{
    return inOneCommit([this] {
        // The import rows are deleted before the imports they belong to.
        return exec(u"DELETE FROM changes"_s) && exec(u"DELETE FROM import_rows"_s) &&
               exec(u"DELETE FROM imports"_s);
    });
}

qint64 ChangeJournal::startImport(const JournalImport &import)
{
    m_error.clear();
    qint64 id = 0;
    if (!inOneCommit([&] {
            if (!exec(u"INSERT INTO imports (source_user, source_user_id, highest_order, "
                      "answers) VALUES (?, ?, ?, ?)"_s,
                      {text(import.sourceUser), import.sourceUserId, import.highestOrder,
                       import.answers}))
                return false;
            QSqlQuery query(QSqlDatabase::database(m_connection, false));
            // last_insert_rowid is read on the same connection, within the same commit as the
            // insert.
            id = query.exec(u"SELECT last_insert_rowid()"_s) && query.next()
                     ? query.value(0).toLongLong()
                     : 0;
            return id != 0;
        }))
        return 0;
    return id;
}

bool ChangeJournal::setImportRow(qint64 import, int place, const JournalImport::Row &row)
{
    // The primary key (import, place) makes a later call replace the row, for example Sent
    // followed by Stored.
    return exec(u"INSERT OR REPLACE INTO import_rows (import, place, state, server_id, link) "
                "VALUES (?, ?, ?, ?, ?)"_s,
                {import, place, static_cast<int>(row.state), row.serverId, row.link});
}

bool ChangeJournal::removeImportRow(qint64 import, int place)
{
    return exec(u"DELETE FROM import_rows WHERE import=? AND place=?"_s, {import, place});
}

bool ChangeJournal::endImport(qint64 import)
{
    return inOneCommit([&] {
        return exec(u"DELETE FROM import_rows WHERE import=?"_s, {import}) &&
               exec(u"DELETE FROM imports WHERE id=?"_s, {import});
    });
}

QList<JournalImport> ChangeJournal::imports() const
{
    QList<JournalImport> imports;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // The answers column is left out here; importAnswers reads it for one import.
    if (!query.exec(u"SELECT id, source_user, source_user_id, highest_order FROM imports "
                    "ORDER BY id"_s))
        return imports;
    while (query.next()) {
        JournalImport import;
        import.id = query.value(0).toLongLong();
        import.sourceUser = query.value(1).toString();
        import.sourceUserId = query.value(2).toInt();
        import.highestOrder = query.value(3).toInt();
        imports << import;
    }
    // When one import's row query fails, that import is still listed, but with no rows.
    for (JournalImport &import : imports) {
        QSqlQuery rows(db);
        rows.prepare(u"SELECT place, state, server_id, link FROM import_rows WHERE import=?"_s);
        rows.addBindValue(import.id);
        if (!rows.exec())
            continue;
        while (rows.next()) {
            import.rows.insert(rows.value(0).toInt(),
                               {static_cast<JournalImport::RowState>(rows.value(1).toInt()),
                                rows.value(2).toInt(), rows.value(3).toInt()});
        }
    }
    return imports;
}

QByteArray ChangeJournal::importAnswers(qint64 import) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(u"SELECT answers FROM imports WHERE id=?"_s);
    query.addBindValue(import);
    // An unknown id gives an empty byte array.
    return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray();
}
