#include "lan/LanSide.h"

#include "lan/Main_Form.h"
#include "model/Session.h"

namespace {

ConfigurationTransfer::Services transferServices(TransferTransport &transport, Pacer &sleep,
                                                 UserInteraction &ui, Session &session,
                                                 const LanSide::Settings &s)
{
    ConfigurationTransfer::Services services;
    services.transport = &transport;
    services.pacer = s.workerPacer ? s.workerPacer : &sleep;
    services.ui = &ui;
    services.limit_channel_mvx = s.limit_channel_mvx;
    services.dispositivoReconhecimento = &session.dispositivoReconhecimento;
    return services;
}

} // namespace

LanSide::LanSide(TMainKivo &kivo, Session &session, UserInteraction &ui, const Clock &clock,
                 Settings settings)
    : m_transport(kivo),
      m_transfer(transferServices(m_transport, m_sleep, ui, session, settings), clock),
      m_link(kivo, session, m_transfer)
{}

LanSide::~LanSide() = default;
