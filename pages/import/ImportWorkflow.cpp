#include "pages/import/ImportWorkflow.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/ImportSync.h"
#include "cloud/SoapSyncService.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"
#include "pages/import/ImportDownload.h"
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
    ForwardedInteraction(UserInteraction &ui, Forward forward)
        : m_ui(ui), m_forward(std::move(forward))
    {}
    MessageAnswer showMessage(const QString &text, MessageIcon icon, MessageButtons buttons,
                              const QString &caption) override
    {
        MessageAnswer answer = MessageAnswer::Ok;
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
    // The temporary database of an unfinished upload of the same source user.
    std::unique_ptr<TBancoDados> resume;
    std::unique_ptr<SyncService> service; // the logged-in account
    int loggedInUserId = 0;
    QString loggedInNome;
    QString loggedInSenha;
    std::unique_ptr<TBancoDados> temp; // what the import leaves behind
};

ImportWorkflow::ImportWorkflow(SoapClient &HTTPRIO1, const LoginSession &login, UserInteraction &ui,
                               ImportView &view, TraceFunction trace, QObject *parent)
    : QObject(parent), m_rio(HTTPRIO1), m_login(login), m_ui(ui), m_view(view),
      m_trace(std::move(trace))
{}

ImportWorkflow::~ImportWorkflow()
{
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
    return m_bCanClose && !m_running;
}

void ImportWorkflow::FormClose()
{
    if (m_running)
        return;
    m_temp.reset();
    m_unfinishedFrom.clear();
}

void ImportWorkflow::tmrMigrandoTimer()
{
    static const QString dots[] = {u"."_s, u".."_s, u"..."_s};
    if (m_iPasso < 1 || m_iPasso > 3)
        m_iPasso = 1;
    m_view.setProgressCaption(m_msg + dots[m_iPasso - 1]);
    m_iPasso = m_iPasso % 3 + 1;
}

void ImportWorkflow::onMain(const std::function<void()> &f)
{
    if (m_stop)
        throw RecordAccess::Stopped{};
    m_pump.run(f);
}

bool ImportWorkflow::btnImportarOKClick(const QString &nome, const QString &senha)
{
    if (m_running)
        return false;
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
    if (m_temp && !m_unfinishedFrom.isEmpty() && m_unfinishedFrom == nome)
        run->resume = std::move(m_temp);
    // A new import replaces the temporary database of the one before.
    m_temp.reset();
    m_thread = std::thread([this, run] {
        pthread_setname_np(pthread_self(), "Import");
        try {
            const Result result = runImport(*run);
            onMain([&] {
                end(result, std::move(run->temp), run->nome);
                emit importFinished(result.outcome);
            });
        } catch (const RecordAccess::Stopped &) {
        }
        m_running = false;
    });
    return true;
}

ImportWorkflow::Result ImportWorkflow::importConfiguration(const QString &nome,
                                                           const QString &senha, bool dryRun)
{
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
    const Result result = runImport(run);
    end(result, std::move(run.temp), nome);
    return result;
}

ImportWorkflow::Result ImportWorkflow::runImport(Run &run)
{
    const auto trace = [this](const QString &line) {
        if (m_trace)
            onMain([&] { m_trace(line); });
    };
    const auto progress = [this](const QString &text) { onMain([&] { m_msg = text; }); };
    const auto fail = [&](const std::exception &error) {
        trace(u"Exception: "_s + QString::fromUtf8(error.what()));
        onMain([&] { m_ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error); });
        return Result{Outcome::DownloadFailed, {}};
    };

    onMain([&] {
        m_bCanClose = false;
        m_idUsuarioMigrador = 0;
        m_iPasso = 1;
        m_view.setInputEnabled(false);
        m_view.setProgressTimerRunning(true);
    });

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
        if (source.idUsuarioMigrador == 0)
            return {Outcome::UserNotFound, {}};
        try {
            run.temp = downloadSourceAccount(m_rio, source, run.loggedInUserId, progress);
            // The copies go after the account's own centrals in the sending order.
            if (!run.dryRun)
                orderCopiesAfter(*run.temp,
                                 highestCentralOrder(m_rio, run.loggedInUserId, run.loggedInNome,
                                                     run.loggedInSenha));
        } catch (const std::exception &error) {
            return fail(error);
        }
    }
    if (run.dryRun)
        return {Outcome::Downloaded, summarize(*run.temp, false)};

    ForwardedInteraction ui(m_ui, [this](const std::function<void()> &f) { onMain(f); });
    SweepProgress sweepProgress;
    sweepProgress.text = progress;
    SyncAllByCentral(run.temp.get(), *run.service, ui, sweepProgress, trace);
    return {sweepProgress.done ? Outcome::Copied : Outcome::UploadFailed,
            summarize(*run.temp, true)};
}

// The end of every import, on the main thread: the dialog can be closed and the import
// tried again; the progress text stays where it tells the user something.
void ImportWorkflow::end(const Result &result, std::unique_ptr<TBancoDados> temp,
                         const QString &nome)
{
    m_temp = std::move(temp);
    m_lastResult = result;
    if (result.outcome == Outcome::Copied || result.outcome == Outcome::UploadFailed) {
        for (const ImportedCentral &c : result.summary.centrals)
            m_centralsAdded = m_centralsAdded || c.id > 0;
    }
    m_unfinishedFrom = result.outcome == Outcome::UploadFailed ? nome : QString();
    m_bCanClose = true;
    m_view.setProgressTimerRunning(false);
    m_view.setInputEnabled(true);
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
