#pragma once

#include <QByteArray>
#include <QString>

class TCentral;

// Delivers the RF table that waits for the centrals marked for it (step 999): the central
// link is built with one and hands it each such central that opens its configuration
// connection.
class RfTableSender
{
public:
    virtual ~RfTableSender() = default;

    // The table message the next centrals get, replacing the one before. Main thread.
    virtual void setTable(const QByteArray &message) = 0;
    // Sends the waiting table to a central that has just connected from ip. Runs on the
    // connection's own thread and may wait there. The records belong to the main thread:
    // the address is read there when the delivery is queued, the central is only handed
    // back to that thread for any record change.
    virtual void send(TCentral *central, const QString &ip) = 0;
};

// The sender of a link over which no RF table is ever delivered (kivoctl's configuration
// transfer, the benchmarks, tests): the table is dropped and a central gets nothing.
class NoRfTableSender final : public RfTableSender
{
public:
    void setTable(const QByteArray &) override {}
    void send(TCentral *, const QString &) override {}
};
