#include "pages/replacement/ExchangeIrCodeStore.h"

#include "model/Session.h"
#include "pages/ir/IrCodeExchange.h"

ExchangeIrCodeStore::ExchangeIrCodeStore(Session &session, IrCodeExchange &exchange,
                                         std::function<void(int)> answered)
    : m_session(session), m_exchange(exchange), m_answered(std::move(answered))
{}

ExchangeIrCodeStore::~ExchangeIrCodeStore()
{
    m_exchange.forget(*this);
}

bool ExchangeIrCodeStore::store(Tiavsirs *code)
{
    m_session.current_ir = code;
    return m_exchange.ProcessaIRCentral(*this);
}

void ExchangeIrCodeStore::receiveIrStoreAnswer(int result)
{
    if (m_answered)
        m_answered(result);
}
