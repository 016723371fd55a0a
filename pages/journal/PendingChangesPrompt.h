#pragma once

#include "pages/journal/JournalResume.h"

#include <QString>

#include <functional>

class AccountJournal;
class TBancoDados;
class UserInteraction;
struct JournalChange;

// What the login of an account with changes left in its journal shows and does: a
// message box saying how many changes wait, of which kinds and under which centrals
// (with the records' names where they have one), and which imports were cut short, and
// three answers: upload now (Yes),
// keep for later (No), discard (Cancel, asked once more). Upload now resumes the
// journal (resumeJournal) behind the wait pop-up and says what became of the changes.
class PendingChangesPrompt
{
public:
    // `centralsAdded`: an import that went on created centrals in the account, which
    // the centrals page shows from then on.
    PendingChangesPrompt(UserInteraction &ui, AccountJournal &journal,
                         std::function<ResumeServices()> services,
                         std::function<void()> centralsAdded);

    // Right after the login, with the account's centrals read.
    void atLogin(TBancoDados &account);

private:
    UserInteraction &m_ui;
    AccountJournal &m_journal;
    std::function<ResumeServices()> m_services;
    std::function<void()> m_centralsAdded;
};

// The lines of the question: per central (its name, else its MAC) how many changes of
// each kind, and the names of the records that have one.
QString pendingChangesSummary(const QList<JournalChange> &changes, const TBancoDados &account);
