#pragma once

#include "cloud/RecordAccess.h"
#include "cloud/ServerRegion.h"

#include <QString>

#include <optional>

class SyncService;
class TCentral;

// Why a sweep stopped: the message of the first upload that raised, and whether that
// upload was a keypad key (whose error box also shows the message).
struct SweepFailure
{
    bool keyUpload = false;
    QString message;
};

// The upload sweep of one central, shared by the sweep on the main thread (SyncAll) and
// the background one (SyncAllInternal): cameras, devices with their loads, IR blasters
// with their channels and codes, keypads with their passwords and keys. Each table is
// sorted by id (highest first) before it is walked; each parent's id is copied into its
// children before they are uploaded; only modified records are uploaded, each after its
// trace line. The first exception stops the walk.
class CentralSweep
{
public:
    // The two sweeps differ in two trace texts.
    enum class Texts { SyncAll, SyncAllInternal };

    CentralSweep(SyncService &service, RecordAccess access, TraceFunction trace, Texts texts);

    // Walks the central; nothing on success, else why it stopped. RecordAccess::Stopped
    // passes through.
    std::optional<SweepFailure> run(TCentral *C);

private:
    void walk(TCentral *C);
    // Prepares one row (the id copies), and uploads it after its trace line when it is
    // modified. False when the row is no longer in its table: it and its children are
    // left alone.
    template <class R, class Table, class Prepare, class Line>
    bool step(const Table &table, R *row, Prepare prepare, Line traceLine);

    SyncService &m_service;
    RecordAccess m_access;
    TraceFunction m_trace;
    Texts m_texts;
    bool m_inKeyUpload = false;
};
