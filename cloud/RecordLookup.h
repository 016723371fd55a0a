#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

class SyncService;
class TIdObject;

// A row that an upload may have made without its answer reaching the program (a time-out,
// a cut connection, a kill): its kind, the fields that tell it from its siblings
// (journal::identityOf) and the id of what it is filed under (a central's rows: the
// central's link; every other row: its parent).
struct RowIdentity
{
    QString kind;
    QVariantMap fields;
    int parent = 0;
};

// The record's identity as filed under `parent`; empty `kind` when its kind has none.
RowIdentity rowIdentity(const TIdObject &record, int parent);
// For a new record whose last insert went out without an answer, its identity, read where
// records are touched; nothing for any other record.
std::optional<RowIdentity> unansweredInsert(const TIdObject &record);
// The id of the account's row of that kind under that parent with the same identifying
// fields, as the service lists them now; 0 when there is none. A failed call raises.
int findRow(SyncService &service, const RowIdentity &row);
