#pragma once

// How records upload themselves. Every record class overrides `sync(SyncService *)`;
// the overrides live in RecordSync.cpp and are driven by one declarative rule per class
// (operation name, arguments in the operation's order, the parent table a deleted record
// leaves, whether an answer of 0 still clears `modificado`), so the argument orders can
// be read side by side.

#include <QString>
#include <QVariantList>

// One upload call of a record.
struct SyncRequest
{
    QString operation;
    QVariantList args;
    int opc = 0; // 1 insert, 2 update, 3 delete
};

// The two halves of a record's plain upload, for a caller that must make the service
// call on another thread than the one that touches the records (the background sweep).
// beginSync takes the operation code from the record's id (a deletion's id becomes
// positive) and builds the call; finishSync does the bookkeeping for the answer and
// returns it. For every class except TCentral and Tusuario, whose uploads also handle
// their user-central link, `sync` is exactly beginSync, the call, finishSync; if the call
// raises, finishSync is simply not run and the record stays as it was.
template <class R>
SyncRequest beginSync(R &record);
template <class R>
int finishSync(R &record, const SyncRequest &request, int answer);
