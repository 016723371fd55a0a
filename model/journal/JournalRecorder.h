#pragma once

#include "model/RecordSync.h"
#include "model/journal/ChangeJournal.h"
#include "model/journal/JournalReplay.h"

#include <QString>

#include <functional>
#include <unordered_map>

class QThread;
class TBancoDados;
class TCentral;
class TIdObject;

// Keeps an account's journal in step with its records.
//
// The pages change records in memory and mark them `modificado`; there is no one call
// through which they all do it, but every such change is in the account's tables by the
// time the page's event has been handled. capture() walks the account (every central's
// cameras, devices with their loads, IR blasters with their channels and codes, keypads
// with their passwords and keys: what the upload sweeps send) and writes each modified
// record whose upload differs from what the journal holds. The program calls it before
// its window is drawn and whenever its event loop has handled what was queued; kivoctl
// after each change it makes. A sweep's first call journals whatever was not yet.
//
// As the process's SyncObserver it then follows the uploads: a change is marked sent
// just before its call is made, and confirmed when the service answered it (a refused
// one is pending again); a confirmed insert, or one whose record took the id of the row
// the service had made without answering (see RecordAccess::upload), gives the record's
// later rows and its children's rows its server id. Confirmed rows are removed once no upload is
// under way. A new record taken out of its table before it was sent leaves the journal.
//
// Works on the thread that made it, the thread of the account's records; uploads of other
// threads or of records of another database (an import's copies) are left alone. When the journal
// cannot be written, `failed` is told once with the reason and the recorder writes nothing more.
class JournalRecorder : public SyncObserver
{
public:
    // `userId`: the user logged in, under whose link to a central re-applied new rows
    // are filed.
    JournalRecorder(ChangeJournal &journal, TBancoDados &account, int userId,
                    std::function<void(const QString &reason)> failed);
    ~JournalRecorder() override;
    JournalRecorder(const JournalRecorder &) = delete;
    JournalRecorder &operator=(const JournalRecorder &) = delete;

    // Becomes the process's observer of uploads until destroyed.
    void install();

    // Writes what changed since the last capture. False when the journal cannot be written.
    bool capture();
    bool working() const { return !m_broken; }

    void sending(const TIdObject &record, const SyncRequest &request) override;
    void answered(const TIdObject &record, const SyncRequest &request, int answer) override;
    // The central's records were replaced by a download: the changes the journal holds
    // for it (and that no upload is sending) are applied again onto the new records
    // (replayChanges), journaled as they now stand, and their old rows removed.
    void downloaded(TCentral &central) override;
    // A new record whose insert was marked sent and never answered.
    bool insertUnanswered(const TIdObject &record) const override;
    // What the re-applications since the last call made of the changes.
    QList<ReplayOutcome> takeReapplied();

private:
    struct Entry
    {
        qint64 row = 0;     // the record's latest row
        qint64 sentRow = 0; // the row whose upload is under way
        qint64 tempId = 0;  // while the record is new
        JournalChange written;
        std::size_t fingerprint = 0; // of the record as `written` describes it
    };

    bool mine() const;
    // Whether the record is under a central of the account followed.
    bool ofTheAccount(const TIdObject &record) const;
    bool captureNow();
    JournalChange describe(const TIdObject &record, const Entry &entry);
    // What describe() depends on, hashed.
    std::size_t fingerprintOf(const TIdObject &record) const;
    // Writes the record's change in `state` when it differs from its latest row (or only
    // the state when that differs); its entry, or null when the journal failed.
    Entry *journalRecord(const TIdObject &record,
                         JournalChange::State state = JournalChange::State::Pending);
    void fail();

    ChangeJournal &m_journal;
    TBancoDados &m_account;
    int m_userId;
    std::function<void(const QString &)> m_failed;
    QThread *m_thread;
    bool m_installed = false;
    bool m_broken = false;
    // Confirmed rows may wait in the journal (from an answer, or from an earlier run): the
    // capture after the sweep removes them, and no capture runs a query for nothing.
    bool m_confirmedLeft = true;
    std::unordered_map<const TIdObject *, Entry> m_entries;
    QList<ReplayOutcome> m_reapplied;
};
