#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class IrStoreAnswerReceiver;
class Tiavs;
class Tiavsirs;
struct PageServices;

// Learning, storing and testing IR codes, for the IR dialogs, kivoctl and the replacement
// worker. Learning goes through the session's current central; a code is stored and
// tested on its own IR blaster (its remote control's parent) at that blaster's central,
// whatever is selected meanwhile.
class IrCodeExchange : public QObject
{
    Q_OBJECT

public:
    explicit IrCodeExchange(PageServices &services, QObject *parent = nullptr);
    ~IrCodeExchange() override;

    // Sends "CAPTURE IR" to the current central; the code arrives as codeLearnt.
    void startLearning();
    // Writes the code into its blaster's central and, 500 ms after the last data datagram,
    // stores it under its key for that blaster. The central's answer reaches `waiting`. A
    // code that fails the checks, or has no blaster on a central, is not sent: `waiting`
    // gets 999 at once and this answers false.
    bool ProcessaIRCentral(const Tiavsirs *code, IrStoreAnswerReceiver &waiting);
    // The same for the session's current code (current_ir).
    bool ProcessaIRCentral(IrStoreAnswerReceiver &waiting);
    // How long after ProcessaIRCentral the store command of the code it sent goes out.
    int storeDelayMs() const;
    // A receiver that goes away must call this so no late answer reaches it.
    void forget(IrStoreAnswerReceiver &waiting);
    // Makes the central play the current code's key on the code's IR blaster.
    void TestaIR();
    // The IR blaster a code belongs to; null for a code outside any remote control.
    static const Tiavs *blasterOf(const Tiavsirs *code);

signals:
    // A learning report was completed and converted; empty when the converter failed.
    void codeLearnt(const QString &code);
    // The central said "CAPTURE IR ERROR".
    void captureFailed();
    // The store command went out: the central's answer may come from now on.
    void storeCommandSent();
    // A datagram of the code could not be sent (the user has been told): the rest of the
    // code and the store command were not sent.
    void sendFailed();

private:
    // Sends data datagram `index` of the run `run`, then the next one 200 ms later, and
    // after the last one the store command.
    void sendChunk(quint64 run, qsizetype index);
    void storeAnswered(int result);

    PageServices &m_services;
    IrStoreAnswerReceiver *m_waiting = nullptr;
    // A new store starts a new run; the steps of an older run still pending stop.
    quint64 m_run = 0;
    bool m_sendFailed = false;
    QList<QByteArray> m_chunks;
    QByteArray m_storeCommand;
    QString m_ip;
};
