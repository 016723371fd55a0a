#include "pages/journal/JournalResume.h"

#include "cloud/CentralDownload.h"
#include "cloud/CentralSweep.h"
#include "cloud/RecordAccess.h"
#include "model/EstruturaDeDados.h"
#include "model/journal/AccountJournal.h"

using namespace Qt::StringLiterals;

ResumeResult resumeJournal(AccountJournal &journal, TBancoDados &account,
                           const ResumeServices &services)
{
    ResumeResult result;
    ChangeJournal *rows = journal.journal();
    if (!rows)
        return result;
    const QList<JournalChange> changes = rows->pending();
    QList<TCentral *> centrals;
    for (TCentral *central : account.lcentrais) {
        for (const JournalChange &c : changes) {
            if (central->mac.compare(c.central, Qt::CaseInsensitive) == 0) {
                centrals << central;
                break;
            }
        }
    }
    QList<TCentral *> downloaded;
    for (TCentral *central : centrals) {
        const int link = userCentralLocalId(*central, services.userId);
        if (services.downloads.makeCentralLogin(link, central, central))
            downloaded << central;
        else
            result.failures << u"the central %1 could not be downloaded"_s.arg(central->mac);
    }
    // Only changes under a central downloaded now are applied; the others wait.
    QList<JournalChange> applicable;
    for (const JournalChange &c : changes) {
        const bool under = std::any_of(downloaded.begin(), downloaded.end(), [&c](TCentral *x) {
            return x->mac.compare(c.central, Qt::CaseInsensitive) == 0;
        });
        const bool known = std::any_of(centrals.begin(), centrals.end(), [&c](TCentral *x) {
            return x->mac.compare(c.central, Qt::CaseInsensitive) == 0;
        });
        if (under || !known)
            applicable << c;
    }
    result.outcomes = replayChanges(applicable, account, services.userId);
    // The new rows are written before the old ones go, so that a crash in between loses
    // nothing.
    if (!journal.capture()) {
        result.failures << u"the journal of pending changes cannot be written"_s;
        return result;
    }
    for (const JournalChange &c : applicable)
        rows->remove(c.row);

    for (TCentral *central : downloaded) {
        CentralSweep sweep(services.sync, RecordAccess(), services.trace,
                           CentralSweep::Texts::SyncAll);
        sweep.setConnections(services.connections);
        if (const auto failure = sweep.run(central))
            result.failures << failure->message;
    }
    journal.capture();
    return result;
}
