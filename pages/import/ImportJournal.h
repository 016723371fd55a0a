#pragma once

#include "cloud/ImportSync.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapTransport.h"
#include "model/journal/ChangeJournal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class SoapClient;
class SyncService;
class TBancoDados;
class TIdObject;

// Keeps the answers of the calls made through it, in order, to be replayed later: the
// import keeps its source download this way, so that an import cut short can build the
// same temporary database again without the source account's password.
class RecordingTransport final : public SoapTransport
{
public:
    explicit RecordingTransport(std::shared_ptr<SoapTransport> inner);
    QVariant call(const QString &endpoint, const SoapService &service,
                  const SoapOperation &operation, const QVariantList &args) override;
    // The operations' names and answers so far, as replayClient() takes them.
    QByteArray recorded() const;

private:
    std::shared_ptr<SoapTransport> m_inner;
    mutable std::mutex m_mutex;
    QList<QPair<QString, QVariant>> m_calls;
};

// A client that makes its calls through a RecordingTransport around `client`'s transport,
// to the same service.
std::unique_ptr<SoapClient> recordingClient(const SoapClient &client,
                                            std::shared_ptr<RecordingTransport> recording);
// A client that answers the calls recorded in `recorded` again, one after the other; a call
// other than the next one recorded raises.
std::unique_ptr<SoapClient> replayClient(const QByteArray &recorded);

// The rows of an import's temporary database in a fixed order, as the download made them
// (each central with its cameras, rooms, web controls with their buttons, devices with
// their loads, IR blasters with their channels and codes, keypads with their passwords
// and keys; then the scenes with their steps): the journal names a row by its place.
// Parents come before their children.
std::vector<TIdObject *> importRowsInOrder(const TBancoDados &temp);

// Writes the import sweep's uploads into the account's journal: a row is marked sent
// before its call and stored with its new id once answered (a refused row is forgotten,
// to be sent again). `rows` are the import's rows as importRowsInOrder listed them right
// after the download (the sweep reorders the tables). `onJournalThread` runs a write on
// the journal's thread and waits; a journal that cannot be written is told once to
// `failed` and no more is written.
class ImportJournalWriter final : public ImportSweepObserver
{
public:
    using OnJournalThread = std::function<void(const std::function<void()> &)>;
    ImportJournalWriter(ChangeJournal &journal, qint64 import, const std::vector<TIdObject *> &rows,
                        OnJournalThread onJournalThread,
                        std::function<void(const QString &)> failed);

    void sending(const TIdObject &record) override;
    void answered(const TIdObject &record, int answer) override;

private:
    void write(const std::function<bool()> &writes);

    ChangeJournal &m_journal;
    qint64 m_import;
    std::unordered_map<const TIdObject *, int> m_places;
    OnJournalThread m_onJournalThread;
    std::function<void(const QString &)> m_failed;
    bool m_broken = false;
};

// Starts journaling an import whose temporary database `temp` was downloaded through
// `recording`. 0 when the journal could not be written.
qint64 journalImport(ChangeJournal &journal, const QString &sourceUser, int sourceUserId,
                     int highestOrder, const RecordingTransport &recording);

// What resuming the imports of a journal needs: the logged-in account's uploads (and
// table reads, for the rows whose answer never came).
struct ImportResumeServices
{
    SyncService &sync;
    TraceFunction trace;
};

struct ImportResumeResult
{
    int imports = 0;  // imports found in the journal
    int finished = 0; // of which went to their end now
    bool centralsAdded = false;
    QStringList failures; // why an import did not go to its end (the sweep's message)
};

// Goes on with every import left in the journal: builds its temporary database again from
// the recorded answers, gives the rows the account already has their ids (a row whose
// answer never came is looked for among the account's rows under the same parent, and
// adopted when found), and runs the import sweep for the rest. An import that went to
// its end leaves the journal.
ImportResumeResult resumeImports(ChangeJournal &journal, const ImportResumeServices &services);
