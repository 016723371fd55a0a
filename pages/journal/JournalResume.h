#pragma once

#include "cloud/ServerRegion.h"
#include "model/journal/JournalReplay.h"

#include <QStringList>

class AccountJournal;
class CentralDownload;
class SyncService;
class TBancoDados;

// What resuming the journal of pending changes needs.
struct ResumeServices
{
    CentralDownload &downloads;
    SyncService &sync;
    int userId = 0;
    int connections = 1; // upload calls under way at once
    TraceFunction trace;
};

struct ResumeResult
{
    QList<ReplayOutcome> outcomes;
    // Imports of another account cut short: how many went on to their end now, how many
    // are still left, and whether centrals were created in the account meanwhile.
    int importsFinished = 0;
    int importsLeft = 0;
    bool centralsAdded = false;
    // Why a central could not be downloaded or its upload did not go through; empty when
    // everything was sent.
    QStringList failures;
};

// "Upload now" for the changes left in an account's journal: downloads the centrals
// they are under (as opening them does; the journal then applies its changes again onto
// their new records and journals them as they stand), reports the changes under
// centrals the account no longer has, and runs each central's upload sweep; then goes on
// with the imports cut short (resumeImports). What is not sent stays in the journal.
ResumeResult resumeJournal(AccountJournal &journal, TBancoDados &account,
                           const ResumeServices &services);
