/*
 * Builds the transfer and the send page from the link's settings and wires the LAN link's connect
 * handler to start transfer workers. Members are constructed in declaration order, so the sleeping
 * pacer and the transport exist before the transfer and the page take them.
 */
#include "lan/transfer/ConfigurationTransferLink.h"

#include "lan/MainWindowLan.h"
#include "lan/Main_Form.h"

namespace {

ConfigurationTransfer::Services transferServices(TransferTransport &transport, Pacer &sleep,
                                                 UserInteraction &ui,
                                                 const ConfigurationTransferLink::Settings &s)
{
    ConfigurationTransfer::Services services;
    services.transport = &transport;
    // Workers pause with the link's own sleeping pacer unless the settings give one.
    services.pacer = s.workerPacer ? s.workerPacer : &sleep;
    services.ui = &ui;
    services.limit_channel_mvx = s.limit_channel_mvx;
    services.dispositivoReconhecimento = s.dispositivoReconhecimento;
    return services;
}

ConfigurationSendPage::Services pageServices(TransferTransport &transport, UserInteraction &ui,
                                             MainWindowLan &lan,
                                             const ConfigurationTransferLink::Settings &s)
{
    ConfigurationSendPage::Services services;
    services.ui = &ui;
    services.pacer = s.pagePacer;
    services.transport = &transport;
    // Connection requests go through the LAN link, which must outlive the page.
    services.SolicitaConexao = [&lan](TCentral *central) { lan.SolicitaConexao(central); };
    services.ActiveControlNil = s.ActiveControlNil;
    services.software_type = s.software_type;
    return services;
}

} // namespace

ConfigurationTransferLink::ConfigurationTransferLink(TMainKivo &kivo, MainWindowLan &lan,
                                                     UserInteraction &ui, Settings settings)
    : m_lan(lan), m_transport(kivo),
      m_transfer(transferServices(m_transport, m_sleep, ui, settings)),
      m_page(pageServices(m_transport, ui, lan, settings), m_transfer)
{
    // The hook is cleared in the destructor, so the LAN link never calls into a destroyed
    // transfer.
    m_lan.startTransferWorker = [this](TCentral *central) { m_transfer.startWorker(central); };
}

ConfigurationTransferLink::~ConfigurationTransferLink()
{
    m_lan.startTransferWorker = nullptr;
}
