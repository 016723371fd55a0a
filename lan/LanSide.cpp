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
    services.clock = s.clock;
    services.dispositivoReconhecimento = &session.dispositivoReconhecimento;
    return services;
}

ConfigurationSendPage::Services pageServices(TransferTransport &transport, UserInteraction &ui,
                                             CentralLink &link, const LanSide::Settings &s)
{
    ConfigurationSendPage::Services services;
    services.ui = &ui;
    services.pacer = s.pagePacer;
    services.transport = &transport;
    services.link = &link;
    services.ActiveControlNil = s.ActiveControlNil;
    services.software_type = s.software_type;
    return services;
}

} // namespace

LanSide::LanSide(TMainKivo &kivo, Session &session, UserInteraction &ui, Settings settings)
    : m_transport(kivo), m_transfer(transferServices(m_transport, m_sleep, ui, session, settings)),
      m_link(kivo, session, m_transfer),
      m_page(pageServices(m_transport, ui, m_link, settings), m_transfer)
{}

LanSide::~LanSide() = default;
