/*
 * Sends a prepared image to a central on a thread of its own. run calls transfer, which sends one
 * line datagram per line and then either waits for the central's answer, delivered by acknowledge
 * from another thread, or paces itself by time; when every line has gone out it sends the end
 * datagram. m_mutex guards the flags shared with acknowledge and cancel, and m_wake wakes the
 * waiting thread. Progress and failure leave through signals.
 */
#include "firmware/TEnvioFirmware.h"

#include "app/Pacer.h"
#include "firmware/FirmwareImage.h"

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

TEnvioFirmware::TEnvioFirmware(QStringList firmware_string, QString mIP, Send send, bool bAck,
                               Pacer &pacer, int ackTimeoutMs, QObject *parent)
    : QThread(parent), m_lines(std::move(firmware_string)), m_ip(std::move(mIP)),
      m_send(std::move(send)), m_ack(bAck), m_pacer(pacer), m_ackTimeoutMs(ackTimeoutMs)
{}

TEnvioFirmware::~TEnvioFirmware()
{
    // Cancelling before joining wakes a thread that is waiting for an answer, so the destructor
    // does not sit out the acknowledgement timeout.
    cancel();
    wait();
    // The join above happens inside Qt; taking the lock that the thread released last
    // makes its end visible to race checkers as well.
    std::lock_guard lock(m_mutex);
}

void TEnvioFirmware::acknowledge(int result)
{
    {
        std::lock_guard lock(m_mutex);
        // An answer that arrives when no line is waiting is dropped.
        if (!m_awaiting)
            return;
        m_awaiting = false;
        m_answered = true;
        // Only result 0 lets the transfer go on.
        m_bContinua = result == 0;
    }
    m_wake.notify_all();
}

void TEnvioFirmware::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_bContinua = false;
    }
    m_wake.notify_all();
}

void TEnvioFirmware::expectAcknowledgement()
{
    std::lock_guard lock(m_mutex);
    // Set before the datagram goes out, so an answer that arrives before awaitAcknowledgement
    // starts waiting is still recorded.
    m_awaiting = true;
    m_answered = false;
}

bool TEnvioFirmware::awaitAcknowledgement(QString *reason)
{
    std::unique_lock lock(m_mutex);
    // The predicate also covers an answer that came before the wait began, and spurious wakeups.
    const bool answered = m_wake.wait_for(lock, std::chrono::milliseconds(m_ackTimeoutMs),
                                          [this] { return m_answered || m_cancelled; });
    // Cancellation wins even when an answer did arrive.
    if (m_cancelled)
        return false;
    if (!answered) {
        // From here on a late answer finds no line waiting and cannot revive the transfer.
        m_awaiting = false;
        m_bContinua = false;
        *reason = u"timeout"_s;
        return false;
    }
    if (!m_bContinua)
        *reason = u"refused"_s;
    return m_bContinua;
}

void TEnvioFirmware::run()
{
    transfer();
    std::lock_guard lock(m_mutex);
    m_ended = true;
}

void TEnvioFirmware::transfer()
{
    const int n = int(m_lines.size());
    if (n == 0 || n > kMaxFirmwareLines) {
        emit failed(0, u"the image cannot be numbered"_s);
        return;
    }
    for (int i = 0; i < n; ++i) {
        {
            std::lock_guard lock(m_mutex);
            // Cancel clears this flag, which ends the loop before the next line.
            if (!m_bContinua)
                break;
        }
        const QByteArray datagram = firmwareLineDatagram(i, m_lines.at(i));
        QString reason;
        if (m_ack) {
            expectAcknowledgement();
            m_send(datagram);
            // A timeout or refusal that is not a cancellation falls through with reason set, so it
            // is reported below.
            if (!awaitAcknowledgement(&reason)) {
                std::lock_guard lock(m_mutex);
                if (m_cancelled)
                    return;
            }
        } else {
            m_send(datagram);
            m_pacer.wait(kPacedLineMs);
        }
        // A failure reports position n, so progress reads 100%; otherwise with n = 200 and i = 49
        // it reports 50 and 25%.
        const int position = reason.isEmpty() ? i + 1 : n;
        emit progress(position, n, int(std::lround(position * 100.0 / n)));
        if (!reason.isEmpty()) {
            emit failed(i, reason);
            return;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return;
    }
    // Reached only when every line went out without a cancellation.
    m_send(firmwareEndDatagram(n));
    m_pacer.wait(kAfterEndMs);
    emit imageSent();
}
