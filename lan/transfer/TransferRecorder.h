#pragma once

#include "app/Pacer.h"
#include "lan/transfer/TransferTransport.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

// Records what a transfer puts on the wire and the nominal pause after each message,
// passing both on to an optional transport and pacer. With neither it is the dry run:
// the same code that writes a central lists what it would send, in the same order.
class TransferRecorder final : public TransferTransport, public Pacer
{
public:
    struct Entry
    {
        QString ip;
        QString transport; // "tcp" or "udp"
        QByteArray wire;   // the bytes as sent, framing included
        QString text;      // the command as the central reads it, when it is printable
        QString hex;       // otherwise the bytes in hexadecimal
        int waitAfter = 0; // nominal pauses after it, before the next message
    };

    explicit TransferRecorder(TransferTransport *transport = nullptr, Pacer *pacer = nullptr)
        : m_transport(transport), m_pacer(pacer)
    {}

    void send(const QString &ip, const TransferMessage &message) override;
    void wait(int ms) override;
    // Records a message that another part of the program sends itself.
    void note(const QString &ip, const TransferMessage &message);

    QList<Entry> entries() const;
    // Pauses requested before the first message.
    int leadingWait() const;
    // The sum of every nominal pause.
    qint64 totalWait() const;

private:
    TransferTransport *m_transport;
    Pacer *m_pacer;
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    int m_leadingWait = 0;
};
