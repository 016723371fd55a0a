#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <deque>
#include <mutex>
#include <utility>

class TCentral;

// What the pages and kivoctl ask of the centrals on the LAN, and the centrals' answers
// that reach them. One implementation over the LAN objects serves the desktop program
// and kivoctl alike; tests may put a recorder in its place.
//
// Answers arrive as signals on the main thread, each after the handling of the datagram
// that carried it has returned, so a receiver may wait, show dialogs or change records.
class CentralLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The discovery broadcast; every central that hears it answers (centralAnswered).
    virtual void findCentrals() = 0;
    // A text command to the central at ip; nothing when ip is empty or blank.
    virtual void sendCommand(const QString &command, const QString &ip) = 0;
    // A binary datagram to the central at ip (IR code data, firmware lines).
    virtual void sendDatagram(const QByteArray &bytes, const QString &ip) = 0;
    // The same from any thread (the firmware sender's). By default the datagram is handed
    // to the link's own thread and sent from there, in order; a link whose sending is
    // thread-safe sends at once.
    virtual void sendDatagramFromAnyThread(const QByteArray &bytes, const QString &ip)
    {
        if (QThread::currentThread() == thread()) {
            sendDatagram(bytes, ip);
            return;
        }
        // Handed over through a standard lock rather than inside the queued call, so that
        // race checkers see the hand-over too.
        {
            std::lock_guard lock(m_handOverMutex);
            m_handOver.push_back({bytes, ip});
        }
        QMetaObject::invokeMethod(this, "sendHandedOver", Qt::QueuedConnection);
    }
    // Starts listening for the centrals' connections if needed and asks the central to
    // connect for its configuration. False when listening failed: nothing was sent and
    // the caller tells the user.
    virtual bool SolicitaConexao(TCentral *central) = 0;
    // Tells the central to close its configuration connection.
    virtual void SolicitaDesConexao(TCentral *central) = 0;
    // Whether a transfer worker is writing the central's configuration now. Its step and
    // goal then belong to that worker: nothing may set them for another start until it
    // ends. A link that starts no workers has none running.
    virtual bool writingConfiguration(const TCentral *central) const { return false; }
    // Stops accepting new configuration connections (open ones stay).
    virtual void deactivateTcpServer() = 0;
    // Whether the current central has its configuration connection open.
    virtual bool Conectado() const = 0;
    // True while a replacement waits for a device to register: registrations then go to
    // replacementDeviceRegistered instead of deviceRegistered.
    virtual bool substituicao() const = 0;
    virtual void setSubstituicao(bool on) = 0;

    // The party that stores IR codes now: only it is given the central's store answers.
    // It stays until another party takes its place.
    void setIrStoreParty(const QObject *party) { m_irStoreParty = party; }
    const QObject *irStoreParty() const { return m_irStoreParty; }

private:
    Q_INVOKABLE void sendHandedOver()
    {
        std::deque<std::pair<QByteArray, QString>> pending;
        {
            std::lock_guard lock(m_handOverMutex);
            pending.swap(m_handOver);
        }
        for (const auto &[bytes, ip] : pending)
            sendDatagram(bytes, ip);
    }

    std::mutex m_handOverMutex;
    std::deque<std::pair<QByteArray, QString>> m_handOver;

signals:
    // A central opened its configuration connection (on the main thread, before any
    // transfer starts).
    void centralConnected(const QString &ip);
    // One central answered the discovery.
    void centralAnswered(const QString &mac, const QString &ip, const QString &versao,
                         const QString &nome);
    // A device pressed its button after "REGISTER DEVICE" (type, version, address).
    void deviceRegistered(int tipo, const QString &versao, int mac);
    // The same during a replacement.
    void replacementDeviceRegistered(int tipo, int mac, int versao);
    // The answer to "REGISTER MVX": whether radio motors may be added.
    void radioMotorAnswer(bool ok);
    // The central could not capture an IR code.
    void irCaptureFailed();
    // The answer to deleting every IR code of a blaster.
    void deleteAllIrAnswer(bool ok);
    // A central acknowledged a firmware line (0 go on, anything else stop).
    void firmwareAcknowledged(const QString &ip, int result);
    // A central's verdict on a whole firmware image (0 success, anything else failure).
    void firmwareVerdict(const QString &ip, int code);
    // A learning report was completed and converted; empty when the conversion failed.
    void irCodeLearnt(const QString &code);
    // The central's answer to storing an IR code (0B 00 85 r).
    void irStoreAnswered(int result);
    // A binary datagram could not be sent (the user has been told); emitted before
    // sendDatagram returns.
    void datagramSendFailed();

private:
    const QObject *m_irStoreParty = nullptr;
};
