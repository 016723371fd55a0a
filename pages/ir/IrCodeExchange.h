#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class IrStoreAnswerReceiver;
struct PageServices;

// Learning, storing and testing IR codes through the current central, for the IR dialogs,
// kivoctl and the replacement worker. Works on the session's current central, IR blaster
// (current_iav) and code (current_ir).
class IrCodeExchange : public QObject
{
    Q_OBJECT

public:
    explicit IrCodeExchange(PageServices &services, QObject *parent = nullptr);
    ~IrCodeExchange() override;

    // Sends "CAPTURE IR" to the current central; the code arrives as codeLearnt.
    void startLearning();
    // Writes the current code into the central and, 500 ms later, stores it under its key
    // for the current IR blaster. The central's answer reaches `waiting`. A code that fails
    // the checks is not sent: `waiting` gets 999 at once and this answers false.
    bool ProcessaIRCentral(IrStoreAnswerReceiver &waiting);
    // A receiver that goes away must call this so no late answer reaches it.
    void forget(IrStoreAnswerReceiver &waiting);
    // Makes the central play the current code's key on the current IR blaster.
    void TestaIR();

signals:
    // A learning report was completed and converted; empty when the converter failed.
    void codeLearnt(const QString &code);
    // The central said "CAPTURE IR ERROR".
    void captureFailed();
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
