#pragma once

#include "lan/TcpConnectionHost.h"
#include "pages/replacement/IrCodeStore.h"

#include <QMetaObject>

#include <functional>

class IrCodeExchange;

// The re-send worker's store over the IR code exchange: each code is written into its own
// blaster and stored like the IR code dialog does it. When the store command has gone out
// `commandSent` is called; the central's answer goes to `answered`, and so does a code whose
// datagrams could not be sent (as a UDP packet error, 6).
class ExchangeIrCodeStore final : public IrCodeStore, public IrStoreAnswerReceiver
{
public:
    static constexpr int SendFailedResult = 6;

    ExchangeIrCodeStore(IrCodeExchange &exchange, std::function<void(int)> answered,
                        std::function<void()> commandSent);
    ~ExchangeIrCodeStore() override;

    std::optional<int> store(Tiavsirs *code) override;
    void receiveIrStoreAnswer(int result) override;

private:
    IrCodeExchange &m_exchange;
    std::function<void(int)> m_answered;
    std::function<void()> m_commandSent;
    QMetaObject::Connection m_sentConnection;
    QMetaObject::Connection m_failedConnection;
};
