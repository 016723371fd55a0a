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
class CentralSweep
{
public:
    // The two sweeps differ in two trace texts.
    enum class Texts { SyncAll, SyncAllInternal };

    CentralSweep(SyncService &service, RecordAccess access, TraceFunction trace, Texts texts);

    // Walks the central; nothing when every upload went through, else what did not.
    // RecordAccess::Stopped passes through.
    std::optional<SweepFailure> run(TCentral *C);

private:
    void walk(TCentral *C);
    // Creates the missing link of the logged-in user (see above).
    void ensureLink(TCentral *C);
    // For a row filed under a link (`ucl`): whether it may be uploaded now. A row under
    // no link (0, or a camera's unset -1) is filed under the link this sweep created,
    // and waits while the central has none.
    bool fileRow(int &ucl, TIdObject &row) const;
    // Prepares one row (`prepare` makes the id copies and answers whether the row may be
    // uploaded now), and uploads it after its trace line when it is modified. Answers
    // whether its children may be walked: the row was still in its table and has a
    // server id. A row that a page takes out of its table meanwhile is left alone with
    // its children.
    template <class R, class Table, class Prepare, class Line>
    bool step(Table &table, R *row, Prepare prepare, Line traceLine);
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
};
