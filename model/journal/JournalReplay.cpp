/*
 * Replays journaled changes onto a freshly downloaded account. replayChanges sorts the changes so
 * that parents come before children, then feeds each one to a single Replay object. The Replay
 * finds the change's central by MAC, its parent by id or by temporary id, and its record among the
 * parent's rows of that kind. The Replay's map from temporary ids to records is the state shared
 * across changes: each insert registers the record it created or adopted there, so later changes
 * to that record, and inserts of its children, can reach it.
 */
#include "model/journal/JournalReplay.h"

#include "model/EstruturaDeDados.h"
#include "model/RecordSync.h"
#include "model/journal/JournalKinds.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Result = ReplayOutcome::Result;

// The rows of a kind directly under a parent record.
QList<TIdObject *> childrenOf(TIdObject *parent, const QString &kind)
{
    // The rows are copied into a fresh list, so callers can search it without touching the
    // parent's table. A parent of another type, or a kind it does not hold, gives an empty list.
    QList<TIdObject *> rows;
    const auto add = [&rows](const auto &table) {
        for (auto *row : table)
            rows << row;
    };
    if (auto *c = dynamic_cast<TCentral *>(parent)) {
        if (kind == u"camera"_s)
            add(c->lcameras);
        else if (kind == u"device"_s)
            add(c->ldispositivos);
        else if (kind == u"iav"_s)
            add(c->liavs);
        else if (kind == u"keypad"_s)
            add(c->lkeypads);
    } else if (auto *k = dynamic_cast<Tkeypad *>(parent)) {
        if (kind == u"password"_s)
            add(k->lsenhakeys);
        else if (kind == u"keypad_key"_s)
            add(k->lkeypadkeys);
    } else if (auto *d = dynamic_cast<TDispositivos *>(parent)) {
        if (kind == u"load"_s)
            add(d->lcargas);
    } else if (auto *b = dynamic_cast<Tiavs *>(parent)) {
        // A blaster and a channel each have one child table, so the kind is not checked and any
        // kind returns those rows.
        add(b->liavscanais);
    } else if (auto *h = dynamic_cast<Tiavscanais *>(parent)) {
        add(h->liavsirs);
    }
    return rows;
}

// A new record of a kind under its parent, listed in the parent's table and filed under
// the user's link when it is a row of the central.
TIdObject *createUnder(TBancoDados &db, TIdObject *parent, const QString &kind, int link)
{
    // Camera rows take the link in UserCentralLocal, while devices, keypads and blasters take it
    // in user_central_local_id. Rows under other parents get no link. An unknown kind or parent
    // type gives nullptr, which insert reports as Missing.
    if (auto *c = dynamic_cast<TCentral *>(parent)) {
        if (kind == u"camera"_s) {
            TCameraJSONRecognized *camera = db.addCamera(c);
            camera->UserCentralLocal = link;
            return camera;
        }
        TDispositivos *row = nullptr;
        if (kind == u"device"_s)
            row = db.addDevice(c);
        else if (kind == u"keypad"_s)
            row = db.addKeypad(c);
        if (row) {
            row->user_central_local_id = link;
            return row;
        }
        if (kind == u"iav"_s) {
            Tiavs *blaster = db.addIrBlaster(c);
            blaster->user_central_local_id = link;
            return blaster;
        }
        return nullptr;
    }
    if (auto *k = dynamic_cast<Tkeypad *>(parent)) {
        if (kind == u"password"_s)
            return db.addKeypadPassword(k);
        if (kind == u"keypad_key"_s)
            return db.addKeypadKey(k);
        return nullptr;
    }
    if (auto *d = dynamic_cast<TDispositivos *>(parent))
        return kind == u"load"_s ? db.addLoad(d) : nullptr;
    if (auto *b = dynamic_cast<Tiavs *>(parent))
        return kind == u"iav_channel"_s ? db.addIrChannel(b) : nullptr;
    if (auto *h = dynamic_cast<Tiavscanais *>(parent))
        return kind == u"iav_ir"_s ? db.addIrCode(h) : nullptr;
    return nullptr;
}

// Matches on uploadId() rather than id, and the first match wins.
TIdObject *withId(const QList<TIdObject *> &rows, int id)
{
    for (TIdObject *row : rows) {
        if (row->uploadId() == id)
            return row;
    }
    return nullptr;
}

// A row among the parent's whose identifying fields hold the journaled values.
TIdObject *sameThing(const QList<TIdObject *> &rows, const JournalChange &change)
{
    const QStringList identity = journal::identityOf(change.kind);
    // A kind with no identifying fields is never adopted, so its inserts always create a row.
    if (identity.isEmpty())
        return nullptr;
    for (TIdObject *row : rows) {
        // Rows with an id of 0 or below are skipped, so only a row the service already holds can
        // be taken as an earlier insert.
        if (row->id <= 0)
            continue;
        const QVariantMap fields = journal::fieldsOf(*row);
        bool same = true;
        // Every identifying field must match. Strings compare without regard to case, so a row
        // holding "AA-BB" matches a journaled "aa-bb"; other values use QVariant equality.
        for (const QString &name : identity) {
            const QVariant a = fields.value(name);
            const QVariant b = change.fields.value(name);
            // A MAC may be written in either case.
            same = same && (a.typeId() == QMetaType::QString
                                ? a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0
                                : a == b);
        }
        if (same)
            return row;
    }
    return nullptr;
}

// How far below its central a kind's rows are.
int depthOf(const QString &kind)
{
    int depth = 0;
    // Walks up journal::parentKindOf until it reaches "central". For example, a kind three parents
    // below the central gets 3, and "central" itself gets 0. The cap of 4 stops a chain that never
    // reaches the central.
    for (QString k = kind; k != u"central"_s && depth < 4; k = journal::parentKindOf(k))
        ++depth;
    return depth;
}

class Replay
{
public:
    Replay(TBancoDados &db, int userId) : m_db(db), m_userId(userId) {}

    // Resolves in a fixed order: the central by MAC, then the temporary-id map, then the parent,
    // then the record by id. opc 1 inserts, 3 deletes, and any other value updates.
    Result apply(const JournalChange &change)
    {
        TCentral *central = centralOf(change);
        if (!central)
            return Result::Missing;
        // A later change of a record this replay has already made or adopted.
        if (change.tempId != 0) {
            if (TIdObject *known = m_byTemp.value(key(change.kind, change.tempId))) {
                journal::applyFields(*known, change.fields);
                known->modificado = true;
                return Result::Applied;
            }
        }
        TIdObject *parent = parentOf(change, central);
        if (!parent)
            return Result::Missing;
        const QList<TIdObject *> siblings = childrenOf(parent, change.kind);
        if (change.opc == 1)
            return insert(change, parent, central, siblings);
        TIdObject *record = withId(siblings, change.recordId);
        // A deletion whose record is already gone counts as done, while an update of a missing
        // record is reported as Missing.
        if (!record)
            return change.opc == 3 ? Result::Applied : Result::Missing;
        if (change.opc == 3) {
            // A negative id marks the record for deletion by the upload sweep. For example,
            // uploadId 42 becomes id -42.
            record->id = -record->uploadId();
        } else {
            journal::applyFields(*record, change.fields);
        }
        record->modificado = true;
        return Result::Applied;
    }

private:
    static QString key(const QString &kind, qint64 temp)
    {
        // Pairs the kind with the number, so temporary id 5 of a load ("load:5") and of a camera
        // ("camera:5") never collide.
        return kind + u':' + QString::number(temp);
    }

    TCentral *centralOf(const JournalChange &change) const
    {
        for (TCentral *c : m_db.lcentrais) {
            // The MAC is compared without regard to case, and the first matching central is taken.
            if (c->mac.compare(change.central, Qt::CaseInsensitive) == 0)
                return c;
        }
        return nullptr;
    }

    TIdObject *parentOf(const JournalChange &change, TCentral *central) const
    {
        if (change.parentKind == u"central"_s)
            return central;
        // A parent with a temporary id is found only through the map. It is nullptr unless that
        // parent's insert was handled earlier in this replay, which the depth sort arranges.
        if (change.parentTemp != 0)
            return m_byTemp.value(key(change.parentKind, change.parentTemp));
        // Parents are under the central, or one level deeper (an IR code's channel).
        const QString grandKind = journal::parentKindOf(change.parentKind);
        QList<TIdObject *> candidates;
        if (grandKind == u"central"_s) {
            candidates = childrenOf(central, change.parentKind);
        } else {
            for (TIdObject *grand : childrenOf(central, grandKind))
                candidates << childrenOf(grand, change.parentKind);
        }
        return withId(candidates, change.parentId);
    }

    Result insert(const JournalChange &change, TIdObject *parent, TCentral *central,
                  const QList<TIdObject *> &siblings)
    {
        // Any insert may have been made: the upload states are not synced to disk, so a
        // row read as pending may have been sent. A row with the same identifying fields
        // under the same parent is that insert.
        Result result = Result::Created;
        // An adopted row keeps its existing id. Either way, the journaled fields are written over
        // the row and it is marked for upload.
        TIdObject *record = sameThing(siblings, change);
        if (record) {
            result = Result::Adopted;
        } else {
            // With no link for this user, 0 is passed as the link.
            const Tusercentrallocal *link = userLinkOf(*central, m_userId);
            record = createUnder(m_db, parent, change.kind, link ? link->id : 0);
            if (!record)
                return Result::Missing;
        }
        journal::applyFields(*record, change.fields);
        record->modificado = true;
        // Registered even for an adopted row, so that later changes and child inserts carrying
        // this temporary id reach it.
        m_byTemp.insert(key(change.kind, change.tempId), record);
        return result;
    }

    TBancoDados &m_db;
    int m_userId;
    QHash<QString, TIdObject *> m_byTemp;
};

} // namespace

QList<ReplayOutcome> replayChanges(const QList<JournalChange> &changes, TBancoDados &account,
                                   int userId)
{
    // Parents before children; the changes of one kind keep the journal's order.
    QList<JournalChange> ordered = changes;
    // stable_sort orders by depth only. For example, a load journaled before its device (depth 1
    // against 2) is replayed after the device, while two updates of the same device keep their
    // journal order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const JournalChange &a, const JournalChange &b) {
                         return depthOf(a.kind) < depthOf(b.kind);
                     });
    Replay replay(account, userId);
    QList<ReplayOutcome> outcomes;
    for (const JournalChange &change : ordered)
        outcomes << ReplayOutcome{change, replay.apply(change)};
    return outcomes;
}
