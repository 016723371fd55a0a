#pragma once

#include "pages/PageServices.h"
#include "pages/replacement/IrCodeStore.h"
#include "pages/replacement/ReplacementView.h"

#include <QObject>
#include <QPointer>

class Pacer;
class Tiavs;
class TSubstituirIRBlaster;

// Runs the IR re-send worker for the page, one at a time: shows its progress, hands it
// the central's store answers, and when it ends shows the codes that failed or the
// success message. Lives on the main thread.
class IrResendRunner : public QObject
{
    Q_OBJECT

public:
    // `workerPacer` paces the worker's own thread (real sleeps in the program).
    IrResendRunner(PageServices services, ReplacementView &view, IrCodeStore &store,
                   Pacer &workerPacer, QObject *parent = nullptr);
    ~IrResendRunner() override;

    // How long each attempt waits for the central's answer.
    int answerTimeoutMs = 5000;
    // Where the log goes; empty: the user's "logs" folder.
    QString logFolder;

    // Starts re-sending the blaster's codes; false while a worker already runs.
    bool start(Tiavs *blaster);
    bool running() const { return m_worker != nullptr; }
    // The store command of the current code went out.
    void storeSent();
    // The central's answer to a store request.
    void respostaIR(int resposta);

    // The last finished run's log, failed codes and log file.
    QStringList lastLog;
    QList<IrResendItem> lastFailed;
    QString lastLogFile;

signals:
    void finished();

private:
    void workerDone();

    PageServices m_services;
    ReplacementView &m_view;
    IrCodeStore &m_store;
    Pacer &m_workerPacer;
    TSubstituirIRBlaster *m_worker = nullptr;
};
