/*
 * Adapts the IR code exchange to the re-send worker's store and answer interfaces. Codes go out
 * through the exchange with this object as the answer receiver; the exchange's sent and
 * send-failure signals are forwarded to the callbacks.
 */
#include "pages/replacement/ExchangeIrCodeStore.h"

#include "pages/ir/IrCodeExchange.h"

ExchangeIrCodeStore::ExchangeIrCodeStore(IrCodeExchange &exchange,
                                         std::function<void(int)> answered,
                                         std::function<void()> commandSent)
    : m_exchange(exchange), m_answered(std::move(answered)), m_commandSent(std::move(commandSent))
{
    // Both connections use the exchange as context and are also dropped in the destructor.
    m_sentConnection =
        QObject::connect(&exchange, &IrCodeExchange::storeCommandSent, &exchange, [this] {
            if (m_commandSent)
                m_commandSent();
        });
    // The link has told the user; the attempt fails now instead of waiting for an answer
    // that cannot come.
    m_failedConnection = QObject::connect(&exchange, &IrCodeExchange::sendFailed, &exchange,
                                          [this] { receiveIrStoreAnswer(SendFailedResult); });
}

ExchangeIrCodeStore::~ExchangeIrCodeStore()
{
    QObject::disconnect(m_sentConnection);
    QObject::disconnect(m_failedConnection);
    // The exchange is told to forget this receiver.
    m_exchange.forget(*this);
}

std::optional<int> ExchangeIrCodeStore::store(Tiavsirs *code)
{
    // A code that fails the exchange's checks yields no delay.
    if (!m_exchange.ProcessaIRCentral(code, *this))
        return std::nullopt;
    return m_exchange.storeDelayMs();
}

void ExchangeIrCodeStore::receiveIrStoreAnswer(int result)
{
    if (m_answered)
        m_answered(result);
}
