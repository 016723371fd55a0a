/*
 * Counts broadcasts in one-second windows. A window starts at the first admission after the last
 * one expired, or after one in which nothing went out. Past perSecond, requests are refused and
 * counted, and the next admitted one reports that count.
 */
#include "lan/BroadcastCeiling.h"

BroadcastCeiling::BroadcastCeiling(int perSecond, Clock clock)
    : m_perSecond(perSecond), m_clock(std::move(clock))
{}

BroadcastCeiling::Admission BroadcastCeiling::admit()
{
    const auto now = m_clock();
    const std::lock_guard lock(m_mutex);
    if (m_sentInWindow == 0 || now - m_windowStart >= std::chrono::seconds(1)) {
        m_windowStart = now;
        m_sentInWindow = 0;
    }
    if (m_sentInWindow >= m_perSecond) {
        ++m_heldBack;
        ++m_heldBackTotal;
        return {};
    }
    ++m_sentInWindow;
    const int heldBack = m_heldBack;
    m_heldBack = 0;
    return {true, heldBack};
}

long long BroadcastCeiling::heldBackTotal() const
{
    const std::lock_guard lock(m_mutex);
    return m_heldBackTotal;
}
