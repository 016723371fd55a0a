/*
 * Resumes an account's pending journal work. Each central named by a pending change is downloaded
 * again, and the outcomes that the journal re-applies during those downloads are collected.
 * Changes for centrals the account no longer has go to replayChanges and are then removed from the
 * journal. Each downloaded central is swept, capture restarts, and pending imports are resumed.
 * Failures at each stage are added to the result rather than ending the run.
 */
#include "pages/journal/JournalResume.h"

#include "cloud/CentralDownload.h"
#include "cloud/CentralSweep.h"
#include "cloud/RecordAccess.h"
#include "model/EstruturaDeDados.h"
#include "model/journal/AccountJournal.h"
#include "pages/import/ImportJournal.h"

using namespace Qt::StringLiterals;

ResumeResult resumeJournal(AccountJournal &journal, TBancoDados &account,
                           const ResumeServices &services)
{
    ResumeResult result;
    ChangeJournal *rows = journal.journal();
    // Without a journal the result stays empty.
    if (!rows)
        return result;
    const QList<JournalChange> changes = rows->pending();
    QList<TCentral *> centrals;
    // MACs are compared case-insensitively, and each central is listed once however many changes
    // name it.
    for (TCentral *central : account.lcentrais) {
        for (const JournalChange &c : changes) {
            if (central->mac.compare(c.central, Qt::CaseInsensitive) == 0) {
                centrals << central;
                break;
            }
        }
    }
    // Downloading a central applies the journal's changes under it again onto its new
    // records (the journal follows every download).
    journal.takeReapplied();
    QList<TCentral *> downloaded;
    for (TCentral *central : centrals) {
        const int link = userCentralLocalId(*central, services.userId);
        // A central that fails to download is reported by its MAC and is not swept.
        if (services.downloads.makeCentralLogin(link, central, central))
            downloaded << central;
        else
            result.failures << u"the central %1 could not be downloaded"_s.arg(central->mac);
    }
    // Holds only what these downloads re-applied, since the take before the loop emptied the list.
    result.outcomes = journal.takeReapplied();
    // Changes under a central the account no longer has are reported and dropped.
    QList<JournalChange> orphans;
    for (const JournalChange &c : changes) {
        // Centrals that failed to download are still in centrals, so their changes are not treated
        // as orphans and stay in the journal.
        if (std::none_of(centrals.begin(), centrals.end(), [&c](TCentral *x) {
                return x->mac.compare(c.central, Qt::CaseInsensitive) == 0;
            }))
            orphans << c;
    }
    result.outcomes << replayChanges(orphans, account, services.userId);
    for (const JournalChange &c : orphans)
        rows->remove(c.row);

    for (TCentral *central : downloaded) {
        // Each downloaded central gets a sweep of its own in sync-all mode.
        CentralSweep sweep(services.sync, RecordAccess(), services.trace,
                           CentralSweep::Texts::SyncAll);
        sweep.setConnections(services.connections);
        if (const auto failure = sweep.run(central))
            result.failures << failure->message;
    }
    journal.capture();

    const ImportResumeResult imports = resumeImports(*rows, {services.sync, services.trace});
    result.importsFinished = imports.finished;
    // Example: 5 imports with 3 finished leave 2.
    result.importsLeft = imports.imports - imports.finished;
    result.centralsAdded = imports.centralsAdded;
    result.failures << imports.failures;
    return result;
}
