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
    // Why a central could not be downloaded or its upload did not go through; empty when
    // everything was sent.
    QStringList failures;
};

// "Upload now" for the changes left in an account's journal: downloads the centrals
// they are under (as opening them does), applies the changes again onto them
// (replayChanges), journals them as they stand now before the old rows go, and runs each
// central's upload sweep. What is not sent stays in the journal.
ResumeResult resumeJournal(AccountJournal &journal, TBancoDados &account,
                           const ResumeServices &services);
