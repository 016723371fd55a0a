#include "pages/replacement/TSubstituirIRBlaster.h"

#include "app/Pacer.h"
#include "app/UserDataFolder.h"
#include "model/EstruturaDeDados.h"
#include "pages/replacement/IrCodeStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// One run at a time: a second worker waits until the first has written its log.
std::mutex oneRun;

QString now()
{
    return QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
}

} // namespace

TSubstituirIRBlaster::TSubstituirIRBlaster(Tiavs *iav, IrCodeStore &store, Pacer &pacer,
                                           Options options, QObject *mainThread)
    : m_iav(iav), m_store(store), m_pacer(pacer), m_options(std::move(options))
{
    m_mainThread.moveToThread(mainThread->thread());
    log({});
    log(u"Created in:"_s + now() + u" - By:"_s + m_options.userName);
}

TSubstituirIRBlaster::~TSubstituirIRBlaster()
{
    m_stop = true;
    requestInterruption();
    {
        std::lock_guard lock(m_mutex);
        m_answered.notify_all();
    }
    wait();
    // Orders this destruction after the worker's last use of the members.
    std::lock_guard lock(m_mutex);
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
    std::unique_lock lock(m_mutex);
    m_slog.append(line);
}

QStringList TSubstituirIRBlaster::slog() const
{
    std::unique_lock lock(m_mutex);
    return m_slog;
}

QList<IrResendItem> TSubstituirIRBlaster::list_nao_enviados() const
{
    std::unique_lock lock(m_mutex);
    return m_failed;
}

QString TSubstituirIRBlaster::logFile() const
{
    std::unique_lock lock(m_mutex);
    return m_logFile;
}

void TSubstituirIRBlaster::storeSent()
{
    std::unique_lock lock(m_mutex);
    if (!m_open)
        return;
    m_storeSent = true;
    m_answered.notify_all();
}

void TSubstituirIRBlaster::respostaIR(int resposta)
{
    std::unique_lock lock(m_mutex);
    // Before this request's store command went out, only a failure to send it can come;
    // an "OK" then is a late answer to an earlier request.
    if (!m_open || (!m_storeSent && resposta == 1))
        return;
    m_resposta = resposta;
    m_answered.notify_all();
}

QList<IrResendItem> TSubstituirIRBlaster::collect()
{
    // The records belong to the main thread: the worker reads them there and keeps
    // copies of the names it logs.
    QList<IrResendItem> items;
    m_mainThread.run(
        [this, &items] {
            for (const Tiavscanais *canal : m_iav->liavscanais) {
                // Records waiting for their deletion are not sent again.
                if (canal->id < 0)
                    continue;
                for (Tiavsirs *code : canal->liavsirs) {
                    if (code->id >= 0)
                        items.append({code, canal->nome, code->nome});
                }
            }
        },
        m_stop);
    return items;
}

bool TSubstituirIRBlaster::sendOne(Tiavsirs *code)
{
    {
        std::unique_lock lock(m_mutex);
        m_resposta.reset();
        m_storeSent = false;
        m_open = true;
    }
    std::optional<int> storeDueMs;
    m_mainThread.run([this, code, &storeDueMs] { storeDueMs = m_store.store(code); }, m_stop);
    const bool sent = storeDueMs.has_value();

    std::unique_lock lock(m_mutex);
    if (sent) {
        // A long code takes seconds to go out, datagram by datagram: the central can only
        // answer once the store command has followed them.
        const auto limit = std::chrono::milliseconds(*storeDueMs + m_options.answerTimeoutMs);
        m_answered.wait_for(
            lock, limit, [this] { return m_storeSent || m_resposta.has_value() || m_stop.load(); });
        if (m_storeSent && !m_resposta)
            m_answered.wait_for(lock, std::chrono::milliseconds(m_options.answerTimeoutMs),
                                [this] { return m_resposta.has_value() || m_stop.load(); });
    }
    const bool ok = sent && m_resposta == 1;
    m_open = false;
    m_storeSent = false;
    m_resposta.reset();
    return ok;
}

void TSubstituirIRBlaster::run()
{
    std::unique_lock runLock(oneRun);
    const QList<IrResendItem> items = collect();
    // Signals are emitted on the owner's thread, so this thread never touches the object
    // the owner may delete once it has joined.
    const int total = static_cast<int>(items.size());
    m_mainThread.post([this, total] { emit counted(total); });

    int attempt = 0;
    int sentCount = 0;
    for (const IrResendItem &item : items) {
        if (m_stop)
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
                    m_mainThread.post([this, sent = ++sentCount] { emit progressed(sent); });
                }
            } else {
                ++contador_resend;
                m_pacer.wait(GiveUpPauseMs);
                log(u"Item doesnt sent"_s);
                std::unique_lock lock(m_mutex);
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
    m_mainThread.post([this] { emit done(); });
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
    std::unique_lock lock(m_mutex);
    m_logFile = path;
}
