#pragma once

#include "cloud/ServerRegion.h"

#include <QString>

class SyncService;
class TBancoDados;
class TCentral;
class TIdObject;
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

// Told of each upload call of the import sweep, on the sweep's thread, so that an import
// cut short can go on where it stopped.
class ImportSweepObserver
{
public:
    virtual ~ImportSweepObserver() = default;
    // Right before the record's upload call.
    virtual void sending(const TIdObject &record) = 0;
    // The call answered (0: refused); a call that raised has no answer. A central's
    // answer is told once its link was made or refused (its `ucl_id_temp`).
    virtual void answered(const TIdObject &record, int answer) = 0;
};

// An import that keeps no journal.
class UnjournaledImport final : public ImportSweepObserver
{
public:
    void sending(const TIdObject &) override {}
    void answered(const TIdObject &, int) override {}
};

// Points every scene step that belonged to central X in the source account (its
// `temp_ucl` is X's `ucl_id_old_temp`) at the load or IR channel of X that it names
// (`carga_ou_canal_pai`), so that the import sweep can give the step the id of that
// row's copy. The import calls it once X's loads and IR channels are downloaded and
// before it clears their ids. A step whose load or channel is not among X's rows keeps
// no target.
void linkSceneStepsToCopies(TBancoDados &database, TCentral &X);

// Uploads a whole imported database into the logged-in account, central by central: each
// central is inserted anew (which creates its link), and every row under it is filed
// under that new link, with the ids of the rows copied before it (rooms, web controls,
// scenes, loads, IR channels and codes) put where the source account had the source ids.
// A scene's steps go up after the central's loads and IR codes, so that each names the
// copy of its load or channel (see linkSceneStepsToCopies). Runs on the import's own
// thread and works on the imported database only, through `rio` (HTTPRIO1).
//
// A refused upload (answer 0) does not stop the sweep, but nothing is filed under a row
// that has no id of the logged-in account: the children of a refused row, and the rows
// that name it (buttons of a code, steps of a load, keys of a scene), stay unsent; a
// central whose insert or link was refused keeps all its rows back. The sweep then ends
// with the sync error instead of the success message. The first exception stops it with
// the sync error; records uploaded before stay on the service. Always returns 0.
int SyncAllByCentral(TBancoDados *database, SyncService &rio, UserInteraction &ui,
                     ImportSyncProgress &progress, ImportSweepObserver &observer,
                     const TraceFunction &trace);
