#pragma once

// How records upload themselves. Every record class overrides `sync(SyncService *)`;
// the overrides live in RecordSync.cpp and are driven by one rule per class (operation
// name, arguments in the operation's order, the parent table a deleted record leaves);
// the operations and arguments of most classes come from their field descriptions
// (model/RecordDescriptions.h).
//
// An answer of 0 is a failure for every class: the record stays as it is, still flagged
// `modificado`, and a record marked for deletion keeps its negative id, so the next
// upload offers it again as a deletion. The same holds when the call raises.

#include <QString>
#include <QVariantList>

class TCentral;
class Tusercentrallocal;

// One upload call of a record.
struct SyncRequest
{
    QString operation;
    QVariantList args;
    int opc = 0; // 1 insert, 2 update, 3 delete
};

// The two halves of a record's plain upload, for a caller that must make the service
// call on another thread than the one that touches the records (the background sweep).
// beginSync builds the call from the record as it stands, without changing it (a
// deletion is sent with the server id and stays marked); finishSync does the
// bookkeeping for the answer and returns it. The record counts as uploaded only when it
// would still send exactly the request that was sent: a change made between the two
// halves (a new value, or a deletion of a record that was being updated) stays pending.
// For every class except TCentral and Tusuario, whose uploads also handle their
// user-central link, `sync` is exactly beginSync, the call, finishSync; if the call
// raises, finishSync is simply not run and the record stays as it was.
template <class R>
SyncRequest beginSync(const R &record);
template <class R>
int finishSync(R &record, const SyncRequest &request, int answer);

class TIdObject;

// Told of every plain upload where records are touched: when beginSync builds the call
// that is about to be made, and when finishSync books its answer. A call that raises has
// no answer booked. (The journal of pending changes follows the uploads this way.)
class SyncObserver
{
public:
    virtual ~SyncObserver() = default;
    virtual void sending(const TIdObject &record, const SyncRequest &request) = 0;
    virtual void answered(const TIdObject &record, const SyncRequest &request, int answer) = 0;
    // A download replaced (some of) the central's records with the service's.
    virtual void downloaded(TCentral &central) {}
    // Whether the record's insert was sent and its answer never came (a time-out, a cut
    // connection): the service may have made the row. An observer that does not follow
    // the answers knows of none.
    virtual bool insertUnanswered(const TIdObject &record) const { return false; }
};

// The process's observer of uploads, or null. Uploads on any thread tell it; it decides
// which records are its own.
void setSyncObserver(SyncObserver *observer);
// Tells the observer that a download replaced records of the central.
void tellDownloaded(TCentral &central);
// Whether the observer saw the record's insert go out without an answer.
bool insertUnanswered(const TIdObject &record);

// The link of the user `userId` to the central among the central's links (the key under
// which the central's rows are filed for that user), or null.
Tusercentrallocal *userLinkOf(const TCentral &central, int userId);
// A new link of the user to the central, owned by the central's database and listed
// nowhere yet: to be uploaded, then listed with listCentralLink once the service took
// it. Null when the central belongs to no database.
Tusercentrallocal *newCentralLink(TCentral &central, int userId);
// Lists an uploaded link made by newCentralLink: among the database's and the central's
// links, and as the central's `ucl_id_temp`.
void listCentralLink(TCentral &central, Tusercentrallocal *link);
