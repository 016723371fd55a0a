#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class CentralFirmwareUpdate;
class FirmwareCloud;
class Pacer;
class TCentral;

// Updates several centrals one after another: each is asked about at the firmware
// service and, when it is offered an image, updated and its verdict awaited. The first
// failure ends the run; the centrals after it are reported as skipped. Main thread.
class FirmwareBatch : public QObject
{
    Q_OBJECT

public:
    enum Result { Updated, Failed, Skipped };
    // What happened to a central, for the user.
    enum Cause {
        Done,
        NotFound,          // not found on the LAN in this run
        NoNewerFirmware,   // the service has nothing newer
        UnreadableVersion, // the central's version text cannot be compared
        ImageRefused,      // no image the central could take
        TransferFailed,    // the central refused the image or never confirmed it
        NotTried,          // an earlier central failed
    };
    struct Outcome
    {
        TCentral *central = nullptr;
        Result result = Skipped;
        Cause cause = NotTried;
        QString reason; // why it failed or was skipped, in the diagnostic's words
    };

    static constexpr int kVerdictWaitMs = 15000;

    FirmwareBatch(PageServices services, FirmwareCloud &cloud, Pacer &senderPacer,
                  QObject *parent = nullptr);
    ~FirmwareBatch() override;

    void setVerdictWaitMs(int ms) { m_verdictWaitMs = ms; }
    void setSenderPacer(Pacer &pacer) { m_senderPacer = &pacer; }
    void setAckTimeoutMs(int ms) { m_ackTimeoutMs = ms; }

    // The session's centrals that the service reports as having a newer firmware; the
    // centrals not found on the LAN in this run are left out.
    QList<TCentral *> outdatedCentrals();
    // Starts with the given centrals; finished follows (possibly before this returns
    // when there is nothing to send).
    void run(const QList<TCentral *> &centrals);
    bool running() const { return m_running; }
    const QList<Outcome> &outcomes() const { return m_outcomes; }

    // One line per central, its name and MAC and what happened to it, in the message
    // table's words.
    static QString report(const QList<Outcome> &outcomes);
    // "updated", "failed" or "skipped", for the command line.
    static QString resultName(Result result);

signals:
    void centralStarted(TCentral *central, int index, int count, int lines);
    void progress(TCentral *central, int position, int maximum, int percent);
    void finished(const QList<FirmwareBatch::Outcome> &outcomes);

private:
    void next();
    void done(Result result, Cause cause, const QString &reason = {});

    PageServices m_services;
    FirmwareCloud &m_cloud;
    Pacer *m_senderPacer;
    int m_verdictWaitMs = kVerdictWaitMs;
    int m_ackTimeoutMs;
    QList<TCentral *> m_queue;
    int m_index = 0;
    bool m_running = false;
    QList<Outcome> m_outcomes;
    std::unique_ptr<CentralFirmwareUpdate> m_update;
    // Transfers that have ended; each is released only once its signal has returned.
    std::vector<std::unique_ptr<CentralFirmwareUpdate>> m_ended;
};
