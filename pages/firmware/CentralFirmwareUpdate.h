#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class CentralLink;
class Pacer;
class TEnvioFirmware;

// One central's firmware transfer on the main thread's side: starts the sender thread,
// hands it the central's acknowledgements, and ends with the central's verdict, the
// sender's stop, or (when a verdict wait is set) the central's silence after the image.
class CentralFirmwareUpdate : public QObject
{
    Q_OBJECT

public:
    // senderPacer serves the waits on the sender's thread, so it must be usable there.
    CentralFirmwareUpdate(CentralLink &link, Pacer &senderPacer, QString ip, QStringList image,
                          bool acknowledged, QObject *parent = nullptr);
    ~CentralFirmwareUpdate() override;

    // How long to wait for the verdict after the end datagram; 0 waits for ever (the
    // dialog, which the user closes).
    void setVerdictWaitMs(int ms) { m_verdictWaitMs = ms; }
    void setAckTimeoutMs(int ms) { m_ackTimeoutMs = ms; }
    void start();
    // Stops the sender before its next line; nothing is reported any more.
    void cancel();

signals:
    void progress(int position, int maximum, int percent);
    // Every line and the end of the image have gone out; the verdict is still to come.
    void imageSent();
    // The verdict (0 success), or a stop: code 1 and the reason.
    void finished(int code, const QString &reason);

private:
    void finish(int code, const QString &reason);

    CentralLink &m_link;
    Pacer &m_pacer;
    const QString m_ip;
    const QStringList m_image;
    const bool m_acknowledged;
    int m_verdictWaitMs = 0;
    int m_ackTimeoutMs;
    bool m_done = false;
    QTimer m_verdictTimer;
    std::unique_ptr<TEnvioFirmware> m_sender;
};
