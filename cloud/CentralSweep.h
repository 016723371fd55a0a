#pragma once

#include "cloud/RecordAccess.h"
#include "cloud/ServerRegion.h"

#include <QString>

#include <functional>
#include <optional>

class SyncService;
class TCentral;
class TIdObject;

// Why a sweep did not save everything: the message of the upload that raised and
// stopped it, and whether that upload was a keypad key (whose error box also shows the
// message); and how many uploads the service refused (answered 0) on the way, which do
// not stop the sweep. With refusals only, the message says how many there were.
struct SweepFailure
{
    bool keyUpload = false;
    QString message;
    int refused = 0;
};

// The upload sweep of one central, shared by the sweep on the main thread (SyncAll) and
// the background one (SyncAllInternal): cameras, devices with their loads, IR blasters
// with their channels and codes, keypads with their passwords and keys. Each table is
// sorted by id (highest first) before it is walked; each parent's id is copied into its
// children before they are uploaded; only modified records are uploaded, each after its
// trace line. A refused upload (answer 0) leaves its record pending and the walk goes
// on, but the children of a row without a server id (its insert was refused, or its
// deletion is still pending) are left alone, so that nothing is filed under a parent id
// of 0. The first exception stops the walk.
//
// A stored central that has no link of the logged-in user (the link was refused when
// the central was created) gets one at the start, and its rows filed under no link are
// filed under it; when that link is refused again, those rows wait with their children.
//
// With more than one connection the sweep goes level by level instead: all devices, then
// the loads of all of them, and so on, each level's uploads several at a time. A parent
// is still answered before its children are prepared, and within a level the uploads go
// in runs of one kind (deletions, insertions, updates) in the walk's order, a run only
// starting when the one before it has been answered. The calls run on threads of their
// own; the records are touched only where RecordAccess says, as before. On an exception
// the uploads already under way are still answered and booked, the rest stay unsent.
class CentralSweep
{
public:
    // The two sweeps differ in two trace texts.
    enum class Texts { SyncAll, SyncAllInternal };

    CentralSweep(SyncService &service, RecordAccess access, TraceFunction trace, Texts texts);

    // Walks the central; nothing when every upload went through, else what did not.
    // RecordAccess::Stopped passes through.
    std::optional<SweepFailure> run(TCentral *C);

    // Service calls under way at once (1: the walk one record after the other).
    void setConnections(int connections);

private:
    struct LevelRow;
    void walk(TCentral *C);
    void walkByLevels(TCentral *C);
    // Uploads one level's rows (see above); for each row whether its children may be walked.
    QList<bool> uploadLevel(const QList<LevelRow> &rows);
    template <class R, class Parent, class Table>
    LevelRow levelRow(Table &table, Parent *parent, R *row);
    // Adds to a level the rows of `table` of every parent whose children may be walked
    // (`open`, as uploadLevel() answered for the parents); answers those rows in order.
    template <class Parent, class Table>
    auto addChildren(QList<LevelRow> &level, const QList<Parent *> &parents,
                     const QList<bool> &open, Table Parent::*table);
    // Creates the missing link of the logged-in user (see above).
    void ensureLink(TCentral *C);
    // For a row filed under a link (`ucl`): whether it may be uploaded now. A row under
    // no link (0, or a camera's unset -1) is filed under the link this sweep created,
    // and waits while the central has none.
    bool fileRow(int &ucl, TIdObject &row) const;
    // Makes a row's id copies from its parent: a row of the central is also filed under
    // a link (see fileRow()). Answers whether the row may be uploaded now.
    template <class R>
    bool prepare(TCentral *C, R *row) const;
    template <class Parent, class R>
    bool prepare(Parent *parent, R *row) const;
    // Prepares a row that is still in its table and writes its trace line when it is
    // modified; answers whether it is to be uploaded. Sets whether its children may be
    // walked: it has a server id.
    template <class R, class Parent, class Table>
    bool readyToUpload(Table &table, Parent *parent, R *row, bool &parentOfChildren);
    // Prepares one row and uploads it when it is modified (see readyToUpload()). Answers whether
    // its children may be walked: the row was still in its table and has a server id. A
    // row that a page takes out of its table meanwhile is left alone with its children.
    template <class R, class Parent, class Table>
    bool step(Table &table, Parent *parent, R *row);
    // Sends the deletion of a new row that went back into its table as one.
    template <class R, class Table>
    void sendDeletion(Table &table, R *row);
    template <class R>
    void upload(R *row, const std::function<bool()> &before,
                const std::function<void(const SyncRequest &, int)> &after);

    SyncService &m_service;
    RecordAccess m_access;
    TraceFunction m_trace;
    Texts m_texts;
    bool m_inKeyUpload = false;
    int m_refused = 0;
    int m_fileUnder = 0;        // the link this sweep created, for rows under no link
    bool m_unfiledWait = false; // the central still has no link: rows under none wait
    int m_connections = 1;
};
