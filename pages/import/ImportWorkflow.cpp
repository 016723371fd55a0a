/*
 * Runs the import of another account's configuration, either on a thread of its own for the dialog
 * or on the calling thread. runImport downloads through a recording transport, journals the upload
 * and runs SyncAllByCentral. Every change of dialog state, view call, message box and trace line
 * goes through onMain, which hands it to the RecordPump and waits; once destruction has begun,
 * onMain throws Stopped instead. end then stores the temporary database, settles the journal entry
 * and keeps what a failed upload needs, so the same source user's next press resumes it.
 */
#include "pages/import/ImportWorkflow.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/ImportSync.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapSyncService.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"
#include "model/journal/ChangeJournal.h"
#include "pages/import/ImportDownload.h"
#include "pages/import/ImportJournal.h"
#include "pages/import/ImportView.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <pthread.h>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Message boxes of the import sweep, shown on the main thread.
class ForwardedInteraction final : public UserInteraction
{
public:
    using Forward = std::function<void(const std::function<void()> &)>;
    // Wraps the dialog's UserInteraction so that each call made on the import thread runs through
    // `forward` (onMain) and returns only when the main thread has done it.
    ForwardedInteraction(UserInteraction &ui, Forward forward)
        : m_ui(ui), m_forward(std::move(forward))
    {}
    MessageAnswer showMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              const QString &caption) override
    {
        MessageAnswer answer = MessageAnswer::Ok;
        // The lambda captures `answer` by reference; this works because the forward waits for the
        // main thread, so the write lands before the return.
        m_forward([&] { answer = m_ui.showMessage(text, icon, buttons, caption); });
        return answer;
    }
    void showWait(const QString &text) override
    {
        m_forward([&] { m_ui.showWait(text); });
    }
    void closeWait() override
    {
        m_forward([&] { m_ui.closeWait(); });
    }

private:
    UserInteraction &m_ui;
    Forward m_forward;
};

// Passes the sweep's progress texts to `text` and records whether the sweep called finished();
// runImport takes `done` as the sign that the upload went to its end.
class SweepProgress final : public ImportSyncProgress
{
public:
    std::function<void(const QString &)> text;
    bool done = false;
    void setProgressText(const QString &t) override { text(t); }
    void finished() override { done = true; }
};

} // namespace

// What one import works with, fixed when it starts.
struct ImportWorkflow::Run
{
    QString nome;
    QString senha;
    bool dryRun = false;
    // The temporary database of an unfinished upload of the same source user, its
    // journal entry and its rows as the download listed them.
    std::unique_ptr<TBancoDados> resume;
    qint64 journalImport = 0;
    std::vector<TIdObject *> places;
    std::unique_ptr<SyncService> service; // the logged-in account
    int loggedInUserId = 0;
    QString loggedInNome;
    QString loggedInSenha;
    std::unique_ptr<TBancoDados> temp; // what the import leaves behind
};

ImportWorkflow::ImportWorkflow(SoapClient &HTTPRIO1, const LoginSession &login,
                               ChangeJournal *journal, UserInteraction &ui, ImportView &view,
                               TraceFunction trace, QObject *parent)
    : QObject(parent), m_rio(HTTPRIO1), m_login(login), m_journal(journal), m_ui(ui), m_view(view),
      m_trace(std::move(trace))
{}

ImportWorkflow::~ImportWorkflow()
{
    // This is set first so that any later onMain on the import thread throws Stopped instead of
    // queueing more work.
    m_stop = true;
    // The import thread may be waiting for a hand-over: keep serving them until it ends.
    while (m_running) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    if (m_thread.joinable())
        m_thread.join();
}

void ImportWorkflow::FormShow()
{
    m_view.setProgressVisible(false);
    m_bCanClose = true;
}

bool ImportWorkflow::FormCloseQuery() const
{
    // The answer is false while an import runs or while runImport has cleared m_bCanClose; end
    // sets it back.
    return m_bCanClose && !m_running;
}

void ImportWorkflow::FormClose()
{
    // Nothing is dropped while an import runs, because end later stores that import's temporary
    // database and resume state here.
    if (m_running)
        return;
    m_temp.reset();
    m_places.clear();
    m_journalImport = 0;
    m_unfinishedFrom.clear();
}

void ImportWorkflow::tmrMigrandoTimer()
{
    static const QString dots[] = {u"."_s, u".."_s, u"..."_s};
    // m_iPasso is brought into 1..3 before it is used as an index; it then cycles 1, 2, 3, 1, so
    // the caption shows msg with one, two, then three dots and starts over.
    if (m_iPasso < 1 || m_iPasso > 3)
        m_iPasso = 1;
    m_view.setProgressCaption(m_msg + dots[m_iPasso - 1]);
    m_iPasso = m_iPasso % 3 + 1;
}

void ImportWorkflow::onMain(const std::function<void()> &f)
{
    // Once stopping, no hand-over is queued; the Stopped exception unwinds the import thread, and
    // the thread's lambda catches it.
    if (m_stop)
        throw RecordAccess::Stopped{};
    m_pump.run(f);
}

bool ImportWorkflow::btnImportarOKClick(const QString &nome, const QString &senha)
{
    // Only one import runs at a time. m_running is set on the main thread before the thread
    // starts, so a second click returns false at once.
    if (m_running)
        return false;
    // This joins a thread whose work is over: the thread clears m_running inside its last
    // hand-over or after catching Stopped.
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    auto run = std::make_shared<Run>();
    run->nome = nome;
    run->senha = senha;
    run->loggedInUserId = m_login.Id_Usuario;
    run->loggedInNome = m_login.Nome_Usuario;
    run->loggedInSenha = m_login.Senha_Usuario;
    run->service = std::make_unique<SoapSyncService>(&m_rio, m_login.Nome_Usuario,
                                                     m_login.Senha_Usuario, m_login.Id_Usuario);
    // A resume happens only when a kept database exists from a failed upload of exactly this
    // source name; its journal entry and listed rows come along. Any other press discards them
    // below.
    if (m_temp && !m_unfinishedFrom.isEmpty() && m_unfinishedFrom == nome) {
        run->resume = std::move(m_temp);
        run->journalImport = m_journalImport;
        run->places = std::move(m_places);
    }
    // A new import replaces the temporary database of the one before.
    m_temp.reset();
    m_places.clear();
    m_journalImport = 0;
    // The lambda holds `run` through a shared pointer, plus `this`; the destructor joins the
    // thread, so `this` outlives it.
    m_thread = std::thread([this, run] {
        pthread_setname_np(pthread_self(), "Import");
        try {
            const Result result = runImport(*run);
            // The end runs as one hand-over on the main thread, so the dialog state, m_temp and
            // the journal are touched only there.
            onMain([&] {
                // Not running any more before anyone hears of the end, so that the dialog
                // can close at once. The end is told once this hand-over has returned:
                // a listener that starts the next import then waits for nothing.
                m_running = false;
                end(result, *run);
                QMetaObject::invokeMethod(
                    this, [this, outcome = result.outcome] { emit importFinished(outcome); },
                    Qt::QueuedConnection);
            });
        } catch (const RecordAccess::Stopped &) {
            // This path is taken when stopped during destruction: there is no end and no signal,
            // only the cleared flag that lets the destructor's loop finish.
            m_running = false;
        }
    });
    return true;
}

ImportWorkflow::Result ImportWorkflow::importConfiguration(const QString &nome,
                                                           const QString &senha, bool dryRun)
{
    // This is the same run as the button's but on the calling thread, and it never resumes: any
    // kept database, journal entry and rows are dropped before it starts.
    Run run;
    run.nome = nome;
    run.senha = senha;
    run.dryRun = dryRun;
    run.loggedInUserId = m_login.Id_Usuario;
    run.loggedInNome = m_login.Nome_Usuario;
    run.loggedInSenha = m_login.Senha_Usuario;
    run.service = std::make_unique<SoapSyncService>(&m_rio, m_login.Nome_Usuario,
                                                    m_login.Senha_Usuario, m_login.Id_Usuario);
    m_temp.reset();
    m_places.clear();
    m_journalImport = 0;
    const Result result = runImport(run);
    end(result, run);
    return result;
}

ImportWorkflow::Result ImportWorkflow::runImport(Run &run)
{
    // Each lambda hands its work to the main thread; trace skips the hand-over when no trace
    // function was given.
    const auto trace = [this](const QString &line) {
        if (m_trace)
            onMain([&] { m_trace(line); });
    };
    const auto progress = [this](const QString &text) { onMain([&] { m_msg = text; }); };
    // Any exception before the upload ends the run as DownloadFailed with an empty summary, after
    // a trace line and an error box.
    const auto fail = [&](const std::exception &error) {
        trace(u"Exception: "_s + QString::fromUtf8(error.what()));
        onMain([&] { m_ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error); });
        return Result{Outcome::DownloadFailed, {}};
    };

    // Closing and input are barred for the whole run; end reverses each of these steps.
    onMain([&] {
        m_bCanClose = false;
        m_idUsuarioMigrador = 0;
        m_iPasso = 1;
        m_view.setInputEnabled(false);
        m_view.setProgressTimerRunning(true);
    });

    // A resumed import skips identification and download, and m_idUsuarioMigrador is set to -1
    // instead of a looked-up id.
    if (run.resume) {
        run.temp = std::move(run.resume);
        onMain([&] {
            m_view.setProgressVisible(true);
            m_idUsuarioMigrador = -1;
        });
    } else {
        SourceLogin source;
        try {
            source = identifySourceUser(m_rio, run.nome, run.senha);
        } catch (const std::exception &error) {
            return fail(error);
        }
        onMain([&] {
            m_idUsuarioMigrador = source.idUsuarioMigrador;
            m_view.setProgressVisible(true);
        });
        // An id of 0 means no source account matched, and nothing has been downloaded yet.
        if (source.idUsuarioMigrador == 0)
            return {Outcome::UserNotFound, {}};
        // The download's answers are kept with the journaled import, which builds the
        // same temporary database from them again to go on after a crash.
        auto recording = std::make_shared<RecordingTransport>(m_rio.transport());
        try {
            // The source is read through a client over the recording transport, so its answers can
            // be journaled along with the import.
            run.temp = downloadSourceAccount(*recordingClient(m_rio, recording), source,
                                             run.loggedInUserId, progress);
            // A dry run stops after the download: there is no order lookup, no journal entry and
            // no upload.
            if (!run.dryRun) {
                // The copies go after the account's own centrals in the sending order.
                const int highest = highestCentralOrder(m_rio, run.loggedInUserId, run.loggedInNome,
                                                        run.loggedInSenha);
                orderCopiesAfter(*run.temp, highest);
                // The rows are listed after orderCopiesAfter and before the sweep reorders the
                // tables, which is the order the journal writer's places rely on.
                run.places = importRowsInOrder(*run.temp);
                journalUpload(run, run.nome, source.idUsuarioMigrador, highest, *recording);
            }
        } catch (const std::exception &error) {
            return fail(error);
        }
    }
    if (run.dryRun)
        return {Outcome::Downloaded, summarize(*run.temp, false)};

    ForwardedInteraction ui(m_ui, [this](const std::function<void()> &f) { onMain(f); });
    SweepProgress sweepProgress;
    sweepProgress.text = progress;
    UnjournaledImport unjournaled;
    std::unique_ptr<ImportJournalWriter> writer;
    // Without a journal entry (no journal, or the write failed) the sweep reports to
    // UnjournaledImport instead of a journal writer.
    if (run.journalImport != 0) {
        writer = std::make_unique<ImportJournalWriter>(
            *m_journal, run.journalImport, run.places,
            [this](const std::function<void()> &f) { onMain(f); },
            [this](const QString &reason) { journalFailed(reason); });
    }
    SyncAllByCentral(run.temp.get(), *run.service, ui, sweepProgress,
                     writer ? static_cast<ImportSweepObserver &>(*writer) : unjournaled, trace);
    // The result is Copied only when the sweep called finished(); otherwise it is UploadFailed,
    // with a summary of the rows that did get ids.
    return {sweepProgress.done ? Outcome::Copied : Outcome::UploadFailed,
            summarize(*run.temp, true)};
}

void ImportWorkflow::journalUpload(Run &run, const QString &sourceUser, int sourceUserId,
                                   int highestOrder, const RecordingTransport &recording)
{
    // This runs on the main thread, where the journal lives; without a journal, journalImport
    // stays 0 and the upload goes unjournaled.
    onMain([&] {
        if (!m_journal)
            return;
        run.journalImport =
            journalImport(*m_journal, sourceUser, sourceUserId, highestOrder, recording);
        // A failed write leaves journalImport at 0 and warns the user, but the upload still goes
        // on.
        if (run.journalImport == 0)
            journalFailed(m_journal->lastError());
    });
}

void ImportWorkflow::journalFailed(const QString &reason)
{
    // The trace line and the warning box go to the main thread as a single hand-over.
    onMain([&] {
        if (m_trace)
            m_trace(u"journal of pending changes not written: "_s + reason);
        m_ui.showMessage(MSG_DIARIO_INDISPONIVEL.arg(reason), MessageIcon::Warning);
    });
}

// The end of every import, on the main thread: the dialog can be closed and the import
// tried again; the progress text stays where it tells the user something.
void ImportWorkflow::end(const Result &result, Run &run)
{
    const QString &nome = run.nome;
    // The workflow takes over the temporary database, so tempbancodados can show it and a later
    // press can resume from it.
    m_temp = std::move(run.temp);
    // An import that went to its end leaves the journal; an unfinished one stays there,
    // to be resumed by pressing the button again or at the next login.
    if (result.outcome == Outcome::Copied && run.journalImport != 0 && m_journal)
        m_journal->endImport(run.journalImport);
    // Only a failed upload keeps its journal entry and rows for a resume; every other outcome
    // clears them, including a Copied run whose entry was just ended.
    m_journalImport = result.outcome == Outcome::UploadFailed ? run.journalImport : 0;
    m_places = result.outcome == Outcome::UploadFailed ? std::move(run.places)
                                                       : std::vector<TIdObject *>{};
    m_lastResult = result;
    // m_centralsAdded only ever turns true: once any central got an id in the account, it stays
    // set for the life of this object.
    if (result.outcome == Outcome::Copied || result.outcome == Outcome::UploadFailed) {
        for (const ImportedCentral &c : result.summary.centrals)
            m_centralsAdded = m_centralsAdded || c.id > 0;
    }
    // This is the resume key: the next press picks up m_temp only for this same source name.
    m_unfinishedFrom = result.outcome == Outcome::UploadFailed ? nome : QString();
    m_bCanClose = true;
    m_view.setProgressTimerRunning(false);
    m_view.setInputEnabled(true);
    // The progress line hides after success or a dry run; after a failure it stays, with a caption
    // that tells the user why.
    switch (result.outcome) {
    case Outcome::Copied:
    case Outcome::Downloaded:
        m_view.setProgressVisible(false);
        break;
    case Outcome::UserNotFound:
        m_view.setProgressCaption(LB_USUARIO_NAO_ENCONTRADO);
        break;
    case Outcome::DownloadFailed:
        m_view.setProgressCaption(SISTEMA_MENSAGEM_ERRO_SYNC);
        break;
    case Outcome::UploadFailed:
        m_view.setProgressCaption(partialText(result.summary));
        break;
    }
}

// The sync error followed by how many centrals were created and which.
QString ImportWorkflow::partialText(const ImportSummary &summary) const
{
    // For example, with 2 of 3 centrals created, named A and B, the text is the sync error
    // followed by " (2/3: A, B)"; with none created it ends in " (0/3)".
    QStringList created;
    for (const ImportedCentral &c : summary.centrals) {
        if (c.id > 0)
            created.append(c.nome);
    }
    QString text = SISTEMA_MENSAGEM_ERRO_SYNC + u" ("_s + QString::number(created.size()) + u"/"_s +
                   QString::number(summary.centrals.size());
    if (!created.isEmpty())
        text += u": "_s + created.join(u", "_s);
    return text + u")"_s;
}
