#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>

// One change of a record that an upload would send, as the journal keeps it.
struct JournalChange
{
    // Pending: made, not yet sent. Sent: its upload call was made and no answer came
    // yet (for an insert: uncertain whether the service made the row). Confirmed: the
    // service answered it.
    enum class State { Pending = 0, Sent = 1, Confirmed = 2 };

    qint64 row = 0;        // the journal's row number
    QString kind;          // record class ("device", "load", ...)
    int recordId = 0;      // server id; 0 for a new record
    qint64 tempId = 0;     // the journal's id of a new record (0 for a stored one)
    QString parentKind;    // the record class of its parent ("central", "device", ...)
    int parentId = 0;      // the parent's server id, or 0 when the parent is new
    qint64 parentTemp = 0; // the parent's temporary id when the parent is new
    QString central;       // MAC of the central the record is under
    QString name;          // the record's name, where it has one
    int opc = 0;           // 1 insert, 2 update, 3 delete
    QVariantMap fields;    // the record's uploaded fields and their values
    State state = State::Pending;

    bool operator==(const JournalChange &) const = default;
};

// An import of another account under way, as the journal keeps it: enough to build its
// temporary database again (the answers of the source account's download, replayed) and
// which of its rows the logged-in account already has.
struct JournalImport
{
    // Sent: the row's upload call was made and no answer came yet. Stored: the service
    // made the row (`serverId`, and for a central the link `link` it is filed under).
    enum class RowState { Sent = 1, Stored = 2 };
    struct Row
    {
        RowState state = RowState::Sent;
        int serverId = 0;
        int link = 0;
    };

    qint64 id = 0;
    QString sourceUser;   // the source account's login name, as typed
    int sourceUserId = 0; // its user id
    int highestOrder = 0; // the sending orders of the copies go after it
    // The source download's answers (RecordingTransport): written by startImport, read
    // back by importAnswers only.
    QByteArray answers;
    QMap<int, Row> rows; // by the row's place in the temporary database
};

// The journal of pending changes of one account: a SQLite file (write-ahead log, every
// change's commit synced to disk) in which each change that an upload would send is written
// before the page shows it as done, and whose rows follow the upload's answers. It
// lets a crash, a kill or an offline close lose nothing.
//
// Used only on the thread that opened it (the thread that owns the account's records).
class ChangeJournal
{
public:
    ChangeJournal();
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // The name of the journal file of an account on an account service (the same login
    // on another server is another account).
    static QString fileName(const QString &user, const QString &serviceBase);

    // Opens (creating when missing) the journal file. False with the reason when the file
    // cannot be opened or written.
    bool open(const QString &path, QString *error);
    bool isOpen() const;
    QString path() const { return m_path; }

    // Writes a change: a new row when `change.row` is 0 (its number is returned and,
    // for a new record without a temporary id, becomes its temporary id), else the row
    // is overwritten. 0 when the write failed.
    qint64 write(JournalChange change);
    bool setState(qint64 row, JournalChange::State state);
    // A new record's insert was confirmed with its server id: the record's other rows
    // and its children's rows name it by that id from now on. The insert's row, when
    // given, is marked confirmed in the same commit.
    bool resolveTemp(const QString &kind, qint64 tempId, int serverId, qint64 insertRow = 0);
    // Removes a row.
    bool remove(qint64 row);
    // Removes the confirmed rows.
    bool removeConfirmed();
    // The rows not yet confirmed, in the order they were written.
    QList<JournalChange> pending() const;
    // Empties the journal, imports under way included.
    bool discard();

    // Imports under way: an import starts before its first upload (synced); each of its
    // rows is marked sent just before its upload call and stored once answered, each in a
    // synced commit, so that after a crash at most the rows in flight are uncertain. An
    // import that ended is removed with its rows.
    qint64 startImport(const JournalImport &import);
    bool setImportRow(qint64 import, int place, const JournalImport::Row &row);
    bool removeImportRow(qint64 import, int place);
    bool endImport(qint64 import);
    // The imports under way with their rows, without their recorded answers (which may
    // be large), so that listing them at every login reads little.
    QList<JournalImport> imports() const;
    QByteArray importAnswers(qint64 import) const;

    // Runs writes in one commit: all of them reach the journal, or none (the first
    // that fails makes the whole false). Writes inside it join it.
    bool inOneCommit(const std::function<bool()> &writes);
    // Runs writes without waiting for the disk: those that a crash may lose without
    // harm, the states of uploads under way (a change whose "sent" or "confirmed" is lost
    // reads as pending again, and resuming it looks its record up before inserting it).
    // The next synced commit takes them to the disk with it.
    bool unsynced(const std::function<bool()> &writes);

    // The reason of the last failed write.
    QString lastError() const { return m_error; }

private:
    bool exec(const QString &sql, const QVariantList &values = {});
    qint64 insert(const JournalChange &change, const QVariantList &values);

    QString m_connection;
    QString m_path;
    QString m_error;
    int m_unsyncedDepth = 0;
    int m_commitDepth = 0;
    bool m_began = false; // inOneCommit's transaction has begun
    // Begins inOneCommit's transaction before its first write; true outside one.
    bool beginWrite();
};
