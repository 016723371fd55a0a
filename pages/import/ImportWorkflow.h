#pragma once

#include "cloud/RecordAccess.h"
#include "cloud/ServerRegion.h"
#include "pages/import/ImportSummary.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class ChangeJournal;
class ImportView;
class RecordingTransport;
class SoapClient;
class TIdObject;
class SyncService;
class TBancoDados;
class UserInteraction;
struct LoginSession;

// The import of another user's configuration behind the import dialog, without widgets:
// identifies the source account, downloads it into a temporary database, turns its rows
// into new records and uploads them into the logged-in account with the import sweep.
//
// The dialog starts it on a thread of its own (btnImportarOKClick); kivoctl and tests run
// it on the calling thread (importConfiguration). Threads: the import thread makes the
// service calls and owns the temporary database while it runs; every change of the
// dialog's state (bCanClose, msg, iPasso), every call of the view, every message box and
// trace line is handed to the thread this object lives on (the main thread) and waited
// for. The account client is shared with the main thread: its location is guarded by its
// own lock and its transport is safe to call from several threads; each answer is read
// into the temporary database by the import thread alone. One import runs at a time.
//
// The upload is kept in the account's journal of pending changes (when the run keeps one):
// an import cut short by a crash, a kill or a power cut goes on at the next login.
//
// Unlike the dialog it replaces, every end of an import lets the dialog close and the
// import be tried again; a failed upload says which centrals were created, and pressing
// the import button again with the same source user sends only what is still missing
// instead of copying everything a second time.
class ImportWorkflow : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Copied,         // everything uploaded
        Downloaded,     // dry run: downloaded and turned into new records, nothing uploaded
        UserNotFound,   // no source account matches the credentials
        DownloadFailed, // a service call before the upload failed; nothing was uploaded
        UploadFailed,   // the upload stopped or held rows back; see the summary
    };
    Q_ENUM(Outcome)
    struct Result
    {
        Outcome outcome = Outcome::DownloadFailed;
        ImportSummary summary;
    };

    static constexpr int tmrMigrandoInterval = 600;

    // `login` is the logged-in account the copy goes to; the dialog's texts and message
    // boxes go through `view` and `ui`. `journal`: the account's journal of pending
    // changes, on this object's thread; null when the run keeps none.
    ImportWorkflow(SoapClient &HTTPRIO1, const LoginSession &login, ChangeJournal *journal,
                   UserInteraction &ui, ImportView &view, TraceFunction trace,
                   QObject *parent = nullptr);
    // Stops a running import after its current service call.
    ~ImportWorkflow() override;

    void FormShow();
    // The dialog closes only when this answers true.
    bool FormCloseQuery() const;
    // The dialog went away: the temporary database is freed.
    void FormClose();
    // Starts the import on its own thread; false (and nothing happens) while one runs.
    bool btnImportarOKClick(const QString &nome, const QString &senha);
    // Every 600 ms while an import runs: msg with one, two or three dots.
    void tmrMigrandoTimer();

    // The whole import on the calling thread, which must be this object's thread.
    Result importConfiguration(const QString &nome, const QString &senha, bool dryRun = false);

    bool running() const { return m_running; }
    bool bCanClose() const { return m_bCanClose; }
    const QString &msg() const { return m_msg; }
    int iPasso() const { return m_iPasso; }
    int idUsuarioMigrador() const { return m_idUsuarioMigrador; }
    // The last import's result and temporary database (null before the first import and
    // after FormClose); not while an import runs.
    const Result &lastResult() const { return m_lastResult; }
    const TBancoDados *tempbancodados() const { return m_temp.get(); }
    // Whether an import of this dialog has created a central in the logged-in account.
    bool centralsAdded() const { return m_centralsAdded; }

signals:
    // On this object's thread, when an import started by the button has ended.
    void importFinished(ImportWorkflow::Outcome outcome);

private:
    struct Run;
    Result runImport(Run &run);
    void onMain(const std::function<void()> &f);
    void end(const Result &result, Run &run);
    // Journals the import about to be uploaded; false when the journal failed.
    void journalUpload(Run &run, const QString &sourceUser, int sourceUserId, int highestOrder,
                       const RecordingTransport &recording);
    // Says once per import that the journal cannot be written; the import goes on.
    void journalFailed(const QString &reason);
    QString partialText(const ImportSummary &summary) const;

    SoapClient &m_rio;
    const LoginSession &m_login;
    ChangeJournal *m_journal;
    UserInteraction &m_ui;
    ImportView &m_view;
    TraceFunction m_trace;

    // Dialog state, main thread only.
    bool m_bCanClose = true;
    QString m_msg;
    int m_iPasso = 1;
    int m_idUsuarioMigrador = 0;
    std::unique_ptr<TBancoDados> m_temp;
    // The source user of an upload that failed; the same user's next import resumes it,
    // with the same journal entry (0: none) and the rows as the download listed them.
    QString m_unfinishedFrom;
    qint64 m_journalImport = 0;
    std::vector<TIdObject *> m_places;
    Result m_lastResult;
    bool m_centralsAdded = false;

    RecordPump m_pump; // lives on this object's thread
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
