#pragma once

#include "lan/TcpConnectionHost.h"
#include "pages/replacement/IrCodeStore.h"

#include <functional>

class IrCodeExchange;
class Session;

// The re-send worker's store over the IR code exchange: each code becomes the session's
// current code and is written and stored like the IR code dialog does it; the central's
// answer goes to `answered`.
class ExchangeIrCodeStore final : public IrCodeStore, public IrStoreAnswerReceiver
{
public:
    ExchangeIrCodeStore(Session &session, IrCodeExchange &exchange,
                        std::function<void(int)> answered);
    ~ExchangeIrCodeStore() override;

    bool store(Tiavsirs *code) override;
    void receiveIrStoreAnswer(int result) override;

private:
    Session &m_session;
    IrCodeExchange &m_exchange;
    std::function<void(int)> m_answered;
};
