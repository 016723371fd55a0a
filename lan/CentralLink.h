#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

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
    // Starts listening for the centrals' connections if needed and asks the central to
    // connect for its configuration. False when listening failed: nothing was sent and
    // the caller tells the user.
    virtual bool SolicitaConexao(TCentral *central) = 0;
    // Tells the central to close its configuration connection.
    virtual void SolicitaDesConexao(TCentral *central) = 0;
    // Stops accepting new configuration connections (open ones stay).
    virtual void deactivateTcpServer() = 0;
    // Whether the current central has its configuration connection open.
    virtual bool Conectado() const = 0;
    // True while a replacement waits for a device to register: registrations then go to
    // replacementDeviceRegistered instead of deviceRegistered.
    virtual bool substituicao() const = 0;
    virtual void setSubstituicao(bool on) = 0;

signals:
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
};
