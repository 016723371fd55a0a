#pragma once

#include "app/ThreadHandOff.h"
#include "pages/replacement/ReplacementView.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

class IrCodeStore;
class Pacer;
class Tiavs;
class Tiavsirs;

// The IR re-send worker: sends every IR code of an IR blaster again, one by one, after
// the blaster was replaced. Each code gets up to three attempts, 1000 ms apart, each
// waiting for the central's store answer for a bounded time once the store command has
// gone out; the codes that failed are listed at the end, and every attempt is written to
// a log file.
//
// It runs on its own thread but touches the records and the store only through blocking
// calls onto the thread of `mainThread` (the owner's, normally the main thread); the
// store's progress comes in through storeSent and respostaIR from that thread. Its
// signals are delivered there too.
class TSubstituirIRBlaster : public QThread
{
    Q_OBJECT

public:
    static constexpr int AttemptPauseMs = 1000;
    static constexpr int GiveUpPauseMs = 200;
    static constexpr int Attempts = 3;

    struct Options
    {
        // How long one attempt waits for the central's answer before it counts as failed,
        // counted from the store command; the wait for the store command itself may run
        // that much past the moment it is due.
        int answerTimeoutMs = 5000;
        // The logged-in user, written into the log's first line.
        QString userName;
        // The folder of the log file; empty: "logs" under the user's writable folder.
        QString logFolder;
    };

    TSubstituirIRBlaster(Tiavs *iav, IrCodeStore &store, Pacer &pacer, Options options,
                         QObject *mainThread);
    ~TSubstituirIRBlaster() override;

    // The current request's store command went out (main thread): the wait for the
    // central's answer starts now.
    void storeSent();
    // The central's answer to the current store request (main thread). Only an answer
    // that arrives while a request is open counts, and an "OK" only once its store
    // command went out; one that comes before the worker starts waiting for it is kept.
    void respostaIR(int resposta);

    // After `done`: the log lines, the failed codes, the file the log was written to.
    QStringList slog() const;
    QList<IrResendItem> list_nao_enviados() const;
    QString logFile() const;

    // The file name's stamp: the date and time text without characters a file name
    // cannot hold.
    static QString stampFor(const QString &dateTimeText);

signals:
    // The number of codes to send, before the first one.
    void counted(int total);
    // The number of codes sent so far.
    void progressed(int sent);
    // Every code was tried.
    void done();

protected:
    void run() override;

private:
    QList<IrResendItem> collect();
    bool sendOne(Tiavsirs *code);
    void log(const QString &line);
    void saveLog();

    Tiavs *m_iav;
    IrCodeStore &m_store;
    Pacer &m_pacer;
    Options m_options;
    // Runs the worker's calls onto the records and the store on the owner's thread.
    ThreadHandOff m_mainThread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_open = false;
    bool m_storeSent = false;
    std::optional<int> m_resposta;

    QStringList m_slog;
    QList<IrResendItem> m_failed;
    QString m_logFile;
};
