#pragma once

#include "cloud/ServerRegion.h"

#include <QString>

class SyncService;
class TBancoDados;
class UserInteraction;

// The import window as the import sweep sees it.
class ImportSyncProgress
{
public:
    virtual ~ImportSyncProgress() = default;
    // The progress text of the stage that starts.
    virtual void setProgressText(const QString &text) = 0;
    // The sweep has finished: hide the progress label, stop its timer and let the import
    // window close.
    virtual void finished() = 0;
};

// Uploads a whole imported database into the logged-in account, central by central: each
// central is inserted anew (which creates its link), and every row under it is filed
// under that new link, with the ids of the rows copied before it (rooms, web controls,
// scenes, IR codes) put where the source account had the source ids. Runs on the
// import's own thread and works on the imported database only, through `rio` (HTTPRIO1).
// The first exception stops it with the sync error; records uploaded before stay on the
// service. Always returns 0.
int SyncAllByCentral(TBancoDados *database, SyncService &rio, UserInteraction &ui,
                     ImportSyncProgress &progress, const TraceFunction &trace);
