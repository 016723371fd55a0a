#pragma once

#include <QDateTime>

// Every reading of the local time goes through a Clock (the clock message to a central,
// the transfer, backups, reports), so that tests can fix the time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The computer's local time.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};
