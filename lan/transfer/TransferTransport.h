#pragma once

#include "lan/transfer/TransferMessage.h"

#include <QString>

class TMainKivo;

// Where the messages of a configuration transfer go. Sends may come from the transfer
// worker's thread and from the main thread.
class TransferTransport
{
public:
    virtual ~TransferTransport() = default;
    virtual void send(const QString &ip, const TransferMessage &message) = 0;
};

// The real LAN link: TCP texts on the central's open connection (dropped when there is
// none), UDP texts and datagrams to the central's port.
class LanTransferTransport final : public TransferTransport
{
public:
    explicit LanTransferTransport(TMainKivo &kivo) : m_kivo(kivo) {}
    void send(const QString &ip, const TransferMessage &message) override;

private:
    TMainKivo &m_kivo;
};
