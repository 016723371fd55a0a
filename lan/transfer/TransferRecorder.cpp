/*
 * Logs each send and wait under one mutex before passing it on, so messages from the worker thread
 * and the main thread land in a single ordered list. A wait is added to the entry before it, or to
 * the leading wait when no message came yet. The readers take the same lock and return a copy or a
 * sum.
 */
#include "lan/transfer/TransferRecorder.h"

#include "lan/LanFraming.h"

#include <QMutexLocker>

namespace {

// Only bytes 0x20 to 0x7E pass; an empty payload counts as printable and is shown as empty text.
bool printable(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            return false;
    }
    return true;
}

} // namespace

void TransferRecorder::send(const QString &ip, const TransferMessage &message)
{
    // The message is noted before it is sent, so the record keeps it even when no transport is
    // set.
    note(ip, message);
    if (m_transport)
        m_transport->send(ip, message);
}

void TransferRecorder::note(const QString &ip, const TransferMessage &message)
{
    Entry entry;
    entry.ip = ip;
    QByteArray payload;
    if (message.transport == TransferMessage::Transport::Tcp) {
        entry.transport = QStringLiteral("tcp");
        entry.wire = LanFraming::tcpText(message.text);
        // The central reads up to the NUL CR LF that ends each command.
        payload = entry.wire.left(entry.wire.size() - 3);
    } else {
        entry.transport = QStringLiteral("udp");
        entry.wire = message.isBinary() ? message.binary : LanFraming::udpText(message.text);
        payload = entry.wire;
    }
    // Other payloads are kept as spaced upper-case hex: bytes 0x01 0xAB give "01 AB".
    if (printable(payload))
        entry.text = QString::fromLatin1(payload);
    else
        entry.hex = QString::fromLatin1(payload.toHex(' ').toUpper());
    {
        QMutexLocker lock(&m_mutex);
        m_entries.append(entry);
    }
}

void TransferRecorder::wait(int ms)
{
    {
        QMutexLocker lock(&m_mutex);
        // A pause before any message has no entry to join, so it goes to the leading wait.
        if (m_entries.isEmpty())
            m_leadingWait += ms;
        else
            m_entries.last().waitAfter += ms;
    }
    if (m_pacer)
        m_pacer->wait(ms);
}

QList<TransferRecorder::Entry> TransferRecorder::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

int TransferRecorder::leadingWait() const
{
    QMutexLocker lock(&m_mutex);
    return m_leadingWait;
}

qint64 TransferRecorder::totalWait() const
{
    QMutexLocker lock(&m_mutex);
    // The sum is kept in qint64 although every single wait is an int.
    qint64 total = m_leadingWait;
    for (const Entry &e : m_entries)
        total += e.waitAfter;
    return total;
}
