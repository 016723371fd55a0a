#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

class Pacer;

// Sends a prepared firmware image to one central, line by line, on a thread of its own.
// In acknowledged mode every line waits for the central's acknowledgement (at most
// ackTimeoutMs); otherwise the lines are paced by time. A negative acknowledgement or a
// time-out stops the transfer before the next line and no end datagram is sent.
//
// The thread never touches widgets: progress and the failure reach the main thread as
// queued signals. acknowledge() is called on the main thread when the central's answer
// arrives; it may come before the sender starts waiting and is kept until then.
class TEnvioFirmware : public QThread
{
    Q_OBJECT

public:
    // Sends one datagram to the central; called on the sender's thread, so it must be
    // safe there.
    using Send = std::function<void(const QByteArray &)>;

    static constexpr int kPacedLineMs = 200;
    static constexpr int kAckTimeoutMs = 3000;
    static constexpr int kAfterEndMs = 150;

    // pacer serves the paced mode's wait per line and the pause after the end datagram.
    TEnvioFirmware(QStringList firmware_string, QString mIP, Send send, bool bAck, Pacer &pacer,
                   int ackTimeoutMs = kAckTimeoutMs, QObject *parent = nullptr);
    // Stops the transfer and waits for the thread.
    ~TEnvioFirmware() override;

    const QString &ip() const { return m_ip; }
    bool acknowledged() const { return m_ack; }
    int lineCount() const { return int(m_lines.size()); }

    // The central's acknowledgement of the line in flight: 0 go on, anything else stop.
    // One that arrives while no line waits (after a time-out, or a duplicate) is ignored.
    void acknowledge(int result);
    // Ends the transfer before the next line, as after a negative acknowledgement but
    // without a failure signal (the dialog closed).
    void cancel();

signals:
    // After each line: position (lines done), maximum, rounded percentage.
    void progress(int position, int maximum, int percent);
    // The end datagram has gone out; the central's verdict follows.
    void imageSent();
    // Stopped by a negative acknowledgement (reason "refused") or a time-out ("timeout")
    // at the given line (0-based).
    void failed(int line, const QString &reason);

protected:
    void run() override;

private:
    void transfer();
    // Arms the wait for the line about to be sent, so an early answer is not lost.
    void expectAcknowledgement();
    // Waits for the answer armed above; false when the transfer must stop.
    bool awaitAcknowledgement(QString *reason);

    const QStringList m_lines;
    const QString m_ip;
    const Send m_send;
    const bool m_ack;
    Pacer &m_pacer;
    const int m_ackTimeoutMs;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_awaiting = false; // a line waits for its acknowledgement
    bool m_answered = false; // its acknowledgement has come
    bool m_bContinua = true; // go on with the next line
    bool m_cancelled = false;
    bool m_ended = false;
};
