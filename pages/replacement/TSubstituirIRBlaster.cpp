#include "pages/replacement/TSubstituirIRBlaster.h"

#include "app/Pacer.h"
#include "app/UserDataFolder.h"
#include "model/EstruturaDeDados.h"
#include "pages/replacement/IrCodeStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// One run at a time: a second worker waits until the first has written its log.
QMutex oneRun;

// Runs fn on the thread of `context` and waits for it; gives up when the worker is asked
// to stop (the owner is going away and will not run it). The result travels in shared
// state, so a call that runs late writes nothing the worker still reads.
template <class R, class F>
std::optional<R> callOnThreadOf(QObject *context, const QThread &worker, F fn)
{
    struct Call
    {
        QMutex mutex;
        QWaitCondition done;
        std::optional<R> result;
    };
    auto call = std::make_shared<Call>();
    QMetaObject::invokeMethod(
        context,
        [call, fn] {
            R value = fn();
            QMutexLocker lock(&call->mutex);
            call->result = std::move(value);
            call->done.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&call->mutex);
    while (!call->result && !worker.isInterruptionRequested())
        call->done.wait(&call->mutex, QDeadlineTimer(50));
    return call->result;
}

QString now()
{
    return QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
}

} // namespace

TSubstituirIRBlaster::TSubstituirIRBlaster(Tiavs *iav, IrCodeStore &store, Pacer &pacer,
                                           Options options, QObject *mainThread)
    : m_iav(iav), m_store(store), m_pacer(pacer), m_options(std::move(options)),
      m_mainThread(mainThread)
{
    log({});
    log(u"Created in:"_s + now() + u" - By:"_s + m_options.userName);
}

TSubstituirIRBlaster::~TSubstituirIRBlaster()
{
    requestInterruption();
    {
        QMutexLocker lock(&m_mutex);
        m_answered.wakeAll();
    }
    wait();
}

QString TSubstituirIRBlaster::stampFor(const QString &dateTimeText)
{
    QString stamp = dateTimeText;
    for (const QChar c : u":\\/ *?\"<>"_s)
        stamp.remove(c);
    return stamp;
}

void TSubstituirIRBlaster::log(const QString &line)
{
    QMutexLocker lock(&m_mutex);
    m_slog.append(line);
}

QStringList TSubstituirIRBlaster::slog() const
{
    QMutexLocker lock(&m_mutex);
    return m_slog;
}

QList<IrResendItem> TSubstituirIRBlaster::list_nao_enviados() const
{
    QMutexLocker lock(&m_mutex);
    return m_failed;
}

QString TSubstituirIRBlaster::logFile() const
{
    QMutexLocker lock(&m_mutex);
    return m_logFile;
}

void TSubstituirIRBlaster::respostaIR(int resposta)
{
    QMutexLocker lock(&m_mutex);
    if (!m_open)
        return;
    m_resposta = resposta;
    m_answered.wakeAll();
}

QList<IrResendItem> TSubstituirIRBlaster::collect()
{
    // The records belong to the main thread: the worker reads them there and keeps
    // copies of the names it logs.
    const auto items = callOnThreadOf<QList<IrResendItem>>(m_mainThread, *this, [this] {
        QList<IrResendItem> items;
        for (const Tiavscanais *canal : m_iav->liavscanais) {
            // Records waiting for their deletion are not sent again.
            if (canal->id < 0)
                continue;
            for (Tiavsirs *code : canal->liavsirs) {
                if (code->id >= 0)
                    items.append({code, canal->nome, code->nome});
            }
        }
        return items;
    });
    return items.value_or(QList<IrResendItem>{});
}

bool TSubstituirIRBlaster::sendOne(Tiavsirs *code)
{
    {
        QMutexLocker lock(&m_mutex);
        m_resposta.reset();
        m_open = true;
    }
    IrCodeStore &store = m_store;
    const bool sent = callOnThreadOf<bool>(m_mainThread, *this, [&store, code] {
                          return store.store(code);
                      }).value_or(false);

    QMutexLocker lock(&m_mutex);
    if (sent && !m_resposta)
        m_answered.wait(&m_mutex, QDeadlineTimer(m_options.answerTimeoutMs));
    const bool ok = sent && m_resposta == 1;
    m_open = false;
    m_resposta.reset();
    return ok;
}

void TSubstituirIRBlaster::run()
{
    QMutexLocker runLock(&oneRun);
    const QList<IrResendItem> items = collect();
    emit counted(static_cast<int>(items.size()));

    int attempt = 0;
    int sentCount = 0;
    for (const IrResendItem &item : items) {
        if (isInterruptionRequested())
            break;
        bool resend = true;
        int contador_resend = 1;
        while (resend && contador_resend <= Attempts + 1) {
            if (contador_resend <= Attempts) {
                log(u"Item:"_s + QString::number(++attempt) + u" - Name:"_s + item.nome + u" - "_s +
                    now() + u" - Resend:"_s + QString::number(contador_resend));
                ++contador_resend;
                m_pacer.wait(AttemptPauseMs);
                if (sendOne(item.code)) {
                    resend = false;
                    emit progressed(++sentCount);
                }
            } else {
                ++contador_resend;
                m_pacer.wait(GiveUpPauseMs);
                log(u"Item doesnt sent"_s);
                QMutexLocker lock(&m_mutex);
                m_failed.append(item);
            }
        }
    }

    log({});
    log(u"List Dont sent:"_s);
    log({});
    for (const IrResendItem &item : list_nao_enviados())
        log(u"Channel name: "_s + item.canal + u" - "_s + u"Button name: "_s + item.nome);
    runLock.unlock();
    saveLog();
    emit done();
}

void TSubstituirIRBlaster::saveLog()
{
    const QString name = u"exportIR_"_s + stampFor(now()) + u".txt"_s;
    QString path;
    if (m_options.logFolder.isEmpty()) {
        path = writableFile(u"logs/"_s + name);
    } else {
        QDir().mkpath(m_options.logFolder);
        path = QDir(m_options.logFolder).filePath(name);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&file);
        for (const QString &line : slog())
            out << line << '\n';
    }
    QMutexLocker lock(&m_mutex);
    m_logFile = path;
}
