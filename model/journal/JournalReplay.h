#pragma once

#include "model/journal/ChangeJournal.h"

#include <QList>

class TBancoDados;

// What became of one journaled change when it was applied again.
struct ReplayOutcome
{
    enum class Result {
        Applied, // an update or a deletion, marked for the next upload
        Created, // a new record, to be inserted by the next upload
        Adopted, // an insert whose answer never came: the service had made the row, whose
                 // id the record takes instead of being inserted again
        Missing  // the record (or its parent, or its central) is no longer in the account
    };
    JournalChange change;
    Result result = Result::Applied;
};

// Applies journaled changes again onto an account freshly downloaded (the centrals they
// are under with their contents), in the journal's order, so that the normal upload
// sweeps send them: an update writes its fields into the record of that id and marks it
// modified; a deletion marks the record for deletion (a record already gone is done);
// an insert creates the record under its parent, found by id or, for a parent new
// itself, by the temporary id the journal gave it. Every insert is first looked for
// among its parent's rows by the fields that identify its kind (journal::identityOf): it
// may have been made without its answer being kept; a row found is adopted. A change whose record,
// parent or central is no longer in the account is reported, never re-created. New rows are filed
// under the link of `userId` to their central.
QList<ReplayOutcome> replayChanges(const QList<JournalChange> &changes, TBancoDados &account,
                                   int userId);
