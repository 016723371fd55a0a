#pragma once

#include <chrono>
#include <functional>
#include <mutex>

// A ceiling on how many datagrams of one kind the program broadcasts a second, so that no
// loop, present or future, can flood the customer's network: past the ceiling,
// broadcasts are held back and only counted. Safe from any thread.
class BroadcastCeiling
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Admission
    {
        bool send = false;
        // When send holds: how many were held back since the last one that went out, so
        // the caller can say so once.
        int heldBack = 0;
    };

    explicit BroadcastCeiling(int perSecond, Clock clock = &std::chrono::steady_clock::now);

    // Whether one more broadcast may go out now.
    Admission admit();
    int perSecond() const { return m_perSecond; }
    // Every broadcast held back so far.
    long long heldBackTotal() const;

private:
    const int m_perSecond;
    const Clock m_clock;
    mutable std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_windowStart{};
    int m_sentInWindow = 0;
    int m_heldBack = 0;
    long long m_heldBackTotal = 0;
};
