#include "model/journal/JournalRecorder.h"

#include "model/EstruturaDeDados.h"
#include "model/journal/JournalKinds.h"

#include <QThread>

#include <algorithm>

#include <unordered_set>
#include <utility>

using State = JournalChange::State;

namespace {

// A change as written, without what only the journal gives it.
bool sameChange(JournalChange a, JournalChange b)
{
    a.row = b.row = 0;
    a.state = b.state = State::Pending;
    return a == b;
}

// Every record the upload sweeps send, parents before children.
template <class F>
void forEachUploaded(TBancoDados &account, F &&f)
{
    for (TCentral *c : account.lcentrais) {
        for (TCameraJSONRecognized *camera : c->lcameras)
            f(*camera);
        for (TDispositivos *device : c->ldispositivos) {
            f(*device);
            if (device->tipo == 4)
                continue; // an IR blaster's loads are not uploaded
            for (TCargas *load : device->lcargas)
                f(*load);
        }
        for (Tiavs *blaster : c->liavs) {
            f(*blaster);
            for (Tiavscanais *channel : blaster->liavscanais) {
                f(*channel);
                for (Tiavsirs *code : channel->liavsirs)
                    f(*code);
            }
        }
        for (Tkeypad *keypad : c->lkeypads) {
            f(*keypad);
            for (Tsenhakey *password : keypad->lsenhakeys)
                f(*password);
            for (Tkeypadkey *key : keypad->lkeypadkeys)
                f(*key);
        }
    }
}

} // namespace

JournalRecorder::JournalRecorder(ChangeJournal &journal, TBancoDados &account, int userId,
                                 std::function<void(const QString &)> failed)
    : m_journal(journal), m_account(account), m_userId(userId), m_failed(std::move(failed)),
      m_thread(QThread::currentThread())
{}

JournalRecorder::~JournalRecorder()
{
    if (m_installed)
        setSyncObserver(nullptr);
}

void JournalRecorder::install()
{
    setSyncObserver(this);
    m_installed = true;
}

bool JournalRecorder::mine() const
{
    // The thread first: another thread must not read the flag.
    return QThread::currentThread() == m_thread && !m_broken;
}

void JournalRecorder::fail()
{
    if (m_broken)
        return;
    m_broken = true;
    if (m_failed)
        m_failed(m_journal.lastError());
}

JournalChange JournalRecorder::describe(const TIdObject &record, const Entry &entry)
{
    JournalChange c;
    c.kind = journal::kindOf(record);
    c.parentKind = journal::parentKindOf(c.kind);
    if (const TIdObject *parent = journal::parentOf(record)) {
        if (parent->id != 0) {
            c.parentId = parent->uploadId();
        } else if (auto it = m_entries.find(parent); it != m_entries.end()) {
            c.parentTemp = it->second.tempId;
        }
    }
    c.central = journal::centralMacOf(record);
    c.name = journal::nameOf(record);
    c.opc = record.synctype();
    c.recordId = record.uploadId();
    c.tempId = record.id == 0 ? entry.tempId : 0;
    c.fields = journal::fieldsOf(record);
    return c;
}

std::size_t JournalRecorder::fingerprintOf(const TIdObject &record) const
{
    const TIdObject *parent = journal::parentOf(record);
    qint64 parentTemp = 0;
    if (parent) {
        if (auto it = m_entries.find(parent); it != m_entries.end())
            parentTemp = it->second.tempId;
    }
    return qHashMulti(journal::fingerprintOf(record), record.id, record.synctype(),
                      parent ? parent->uploadId() : 0, parentTemp, journal::nameOf(record));
}

JournalRecorder::Entry *JournalRecorder::journalRecord(const TIdObject &record, State state)
{
    // A new parent is journaled first, so that its children can name it.
    if (const TIdObject *parent = journal::parentOf(record);
        parent && parent->id == 0 && parent->modificado && !journal::kindOf(*parent).isEmpty() &&
        !m_entries.contains(parent) && !journalRecord(*parent))
        return nullptr;
    Entry &entry = m_entries[&record];
    // Most captures find the record as it was last written: its fingerprint tells so
    // without describing it again.
    const std::size_t fingerprint = fingerprintOf(record);
    if (entry.row != 0 && entry.fingerprint == fingerprint &&
        (state == State::Pending || entry.written.state == State::Sent))
        return &entry;
    JournalChange change = describe(record, entry);
    change.state = state;
    if (entry.row != 0 && sameChange(change, entry.written)) {
        entry.fingerprint = fingerprint;
        // Only a change about to be sent moves its row on; a row under way stays sent.
        if (state == State::Sent && entry.written.state != State::Sent) {
            if (!m_journal.unsynced([&] { return m_journal.setState(entry.row, state); })) {
                fail();
                return nullptr;
            }
            entry.written.state = state;
        }
        return &entry;
    }
    // The latest row is overwritten while it waits; a row under way keeps what was sent.
    change.row = entry.row != entry.sentRow ? entry.row : 0;
    const qint64 row = m_journal.write(change);
    if (row == 0) {
        fail();
        return nullptr;
    }
    if (change.row == 0 && change.recordId == 0 && change.tempId == 0)
        change.tempId = entry.tempId = row;
    change.row = entry.row = row;
    entry.written = change;
    entry.fingerprint = fingerprint;
    return &entry;
}

bool JournalRecorder::capture()
{
    if (!mine())
        return !m_broken;
    // One commit for everything the event changed: a bulk edit is kept whole or not at all.
    if (m_journal.inOneCommit([this] { return captureNow(); }))
        return true;
    fail();
    return false;
}

bool JournalRecorder::captureNow()
{
    std::unordered_set<const TIdObject *> modified;
    bool ok = true;
    forEachUploaded(m_account, [&](const TIdObject &record) {
        if (!ok || !record.modificado)
            return;
        modified.insert(&record);
        ok = journalRecord(record) != nullptr;
    });
    if (!ok)
        return false;
    // A record no longer pending that no upload answered (a new row a page took out of
    // its table again, a change the page undid) has nothing left to send.
    bool underWay = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry &entry = it->second;
        underWay = underWay || entry.sentRow != 0;
        if (entry.sentRow == 0 && !modified.contains(it->first)) {
            if (!m_journal.remove(entry.row)) {
                fail();
                return false;
            }
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    if (!underWay && m_confirmedLeft) {
        if (!m_journal.removeConfirmed()) {
            fail();
            return false;
        }
        m_confirmedLeft = false;
    }
    return true;
}

bool JournalRecorder::ofTheAccount(const TIdObject &record) const
{
    const TCentral *central = journal::centralOf(record);
    return central && central->bancodados_pai == &m_account;
}

void JournalRecorder::sending(const TIdObject &record, const SyncRequest &)
{
    // The records of another database (an import's copies) have journals of their own.
    if (!mine() || journal::kindOf(record).isEmpty() || !ofTheAccount(record))
        return;
    // What is written here is the state, or the row as the capture wrote it with its
    // parent's server id since then: nothing a crash could lose that resuming needs.
    Entry *entry = nullptr;
    const bool ok = m_journal.unsynced([&] {
        entry = journalRecord(record, State::Sent);
        if (!entry)
            return false;
        // An earlier call of the record that never got its answer is settled by this one
        // (the upload looked its row up first): only the row now sent stays.
        const qint64 unanswered = entry->sentRow;
        return unanswered == 0 || unanswered == entry->row || m_journal.remove(unanswered);
    });
    if (!ok) {
        if (entry)
            fail();
        return;
    }
    entry->sentRow = entry->row;
}

void JournalRecorder::answered(const TIdObject &record, const SyncRequest &, int answer)
{
    if (!mine())
        return;
    const auto it = m_entries.find(&record);
    if (it == m_entries.end() || it->second.sentRow == 0)
        return;
    Entry &entry = it->second;
    const qint64 sent = entry.sentRow;
    entry.sentRow = 0;
    bool ok = true;
    if (answer == 0) {
        // Refused: the change waits again, unless a later one of the record replaces it.
        ok = m_journal.unsynced([&] {
            return entry.row == sent ? m_journal.setState(sent, State::Pending)
                                     : m_journal.remove(sent);
        });
        entry.written.state = State::Pending;
    } else {
        // A new record has its server id now: from this answer, or adopted before the
        // call from a row the service had made without answering.
        const bool inserted = answer > 0 && entry.tempId != 0 && record.id > 0;
        ok = m_journal.unsynced([&] {
            return inserted ? m_journal.resolveTemp(journal::kindOf(record), entry.tempId,
                                                    record.id, sent)
                            : m_journal.setState(sent, State::Confirmed);
        });
        m_confirmedLeft = true;
        if (entry.row == sent)
            m_entries.erase(it);
        else
            entry = Entry{entry.row, 0, 0, {}}; // the later row is written again as it stands
    }
    if (!ok)
        fail();
}

bool JournalRecorder::insertUnanswered(const TIdObject &record) const
{
    if (!mine() || record.id != 0)
        return false;
    const auto it = m_entries.find(&record);
    return it != m_entries.end() && it->second.sentRow != 0;
}

void JournalRecorder::downloaded(TCentral &central)
{
    if (!mine())
        return;
    // Rows being sent stay as they are; their answers still come.
    std::unordered_set<qint64> underWay;
    for (const auto &[record, entry] : m_entries) {
        if (entry.sentRow != 0)
            underWay.insert(entry.sentRow);
    }
    QList<JournalChange> waiting;
    for (const JournalChange &change : m_journal.pending()) {
        if (change.central.compare(central.mac, Qt::CaseInsensitive) == 0 &&
            !underWay.contains(change.row))
            waiting << change;
    }
    // The entries of the central's records name records that are gone; their rows stay
    // until the re-applied changes are written.
    std::erase_if(m_entries, [&central](const auto &item) {
        return item.second.sentRow == 0 &&
               item.second.written.central.compare(central.mac, Qt::CaseInsensitive) == 0;
    });
    if (waiting.isEmpty())
        return;
    m_reapplied << replayChanges(waiting, m_account, m_userId);
    // The changes as they now stand replace their old rows in one commit.
    const bool written = m_journal.inOneCommit([&] {
        return captureNow() && std::all_of(waiting.begin(), waiting.end(), [this](const auto &c) {
                   return m_journal.remove(c.row);
               });
    });
    if (!written)
        fail();
}

QList<ReplayOutcome> JournalRecorder::takeReapplied()
{
    return std::exchange(m_reapplied, {});
}
