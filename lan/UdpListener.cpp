/*
 * Takes batches from the receiver thread in handleBatch, drops the program's own datagrams,
 * records the rest, appends them to a bounded queue under m_mutex and posts handleWaiting to the
 * owner's thread. m_handlingPosted keeps at most one such post pending. handleWaiting takes up to
 * MaxBatch entries, posts itself again if more wait, then calls the handler for each one. close
 * sets m_stopping, stops the receiver and empties the queue.
 */
#include "lan/UdpListener.h"

#include "lan/LanInputGate.h"
#include "lan/UdpSender.h"
#include "lan/monitor/LanMonitor.h"

#include <algorithm>

UdpListener::UdpListener(QObject *owner, int maxSize, const UdpSender &ownSender, Handler handler)
    : m_owner(owner), m_maxSize(maxSize), m_own(ownSender), m_handler(std::move(handler))
{}

UdpListener::~UdpListener()
{
    close();
}

bool UdpListener::open(const QHostAddress &address, quint16 port)
{
    // A previous socket is closed first, so reopening drops whatever was waiting.
    close();
    // Reset after close, so the new socket's batches are kept.
    m_stopping = false;
    return m_receiver.open(address, port, m_maxSize,
                           [this](std::vector<UdpDatagram> &batch) { return handleBatch(batch); });
}

void UdpListener::close()
{
    m_stopping = true;
    m_receiver.close();
    const std::lock_guard lock(m_mutex);
    m_waiting.clear();
    m_waitingBytes = 0;
}

quint64 UdpListener::overflowed() const
{
    const std::lock_guard lock(m_mutex);
    return m_overflowed;
}

bool UdpListener::handleBatch(std::vector<UdpDatagram> &batch)
{
    // The program's own datagrams were recorded as they left, and are never answers.
    std::erase_if(batch, [this](const UdpDatagram &datagram) {
        return m_own.isOwn(datagram.source, datagram.sourcePort);
    });
    if (batch.empty())
        return !m_stopping;

    LanMonitor &monitor = m_own.sender().monitor();
    if (monitor.recording()) {
        std::vector<MonitorEntry> entries(batch.size());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            MonitorEntry &entry = entries[i];
            entry.direction = MonitorDirection::Received;
            entry.link = m_own.sender().link();
            entry.local = {batch[i].destination, batch[i].destinationPort};
            entry.peer = {batch[i].source, batch[i].sourcePort};
            entry.bytes = batch[i].bytes;
        }
        monitor.record(std::move(entries));
    }

    bool post = false;
    {
        const std::lock_guard lock(m_mutex);
        for (UdpDatagram &datagram : batch) {
            // The count test uses >= but the byte test uses >, so the byte limit can be passed by
            // one datagram: at MaxWaitingBytes − 1 bytes, a 1000-byte datagram is still queued.
            if (m_waiting.size() >= MaxWaiting || m_waitingBytes > MaxWaitingBytes) {
                ++m_overflowed;
                continue;
            }
            m_waitingBytes += datagram.bytes.size();
            m_waiting.push_back(
                {std::move(datagram.bytes), QHostAddress(datagram.source).toString()});
        }
        // A post is made only when none is pending and something waits.
        post = !m_handlingPosted && !m_waiting.empty();
        m_handlingPosted = m_handlingPosted || post;
    }
    if (post)
        m_owner.post([this] { handleWaiting(); });
    // Returning false makes the receiver stop draining the socket.
    return !m_stopping;
}

void UdpListener::handleWaiting()
{
    // Inside another handler's nested event loop: what waits is handed on after it, still
    // in order (nothing else is posted meanwhile, as a hand-over counts as posted).
    if (LanInputGate::busy()) {
        LanInputGate::whenFree(&m_owner, [this] { handleWaiting(); });
        return;
    }
    std::vector<Waiting> slice;
    bool more = false;
    {
        const std::lock_guard lock(m_mutex);
        const std::size_t count = std::min<std::size_t>(MaxBatch, m_waiting.size());
        for (std::size_t i = 0; i < count; ++i) {
            m_waitingBytes -= m_waiting.front().datagram.size();
            slice.push_back(std::move(m_waiting.front()));
            m_waiting.pop_front();
        }
        more = !m_waiting.empty();
        // Stays true while more wait, because a post follows just below.
        m_handlingPosted = more;
    }
    // The next slice comes after the events that wait meanwhile.
    if (more)
        m_owner.post([this] { handleWaiting(); });
    for (const Waiting &waiting : slice) {
        // Checked before each datagram, so close stops handling in the middle of a slice.
        if (m_stopping)
            return;
        const LanInputGate::Handling handling;
        m_handler(waiting.datagram, waiting.sourceIp);
    }
}
