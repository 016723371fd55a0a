/*
 * Builds the LAN side's parts in member order: the transport over the link object, the
 * configuration transfer over that transport, and the central link over the transfer.
 */
#include "lan/LanSide.h"

#include "lan/Main_Form.h"
#include "model/Session.h"

namespace {

ConfigurationTransfer::Services transferServices(TransferTransport &transport, Pacer &sleep,
                                                 UserInteraction &ui, Session &session,
                                                 const LanSide::Settings &s)
{
    // An injected workerPacer replaces the real sleeping pacer. m_sleep is declared before
    // m_transfer, so it already exists when the transfer receives it.
    return {.transport = transport,
            .pacer = s.workerPacer ? *s.workerPacer : sleep,
            .ui = ui,
            .limit_channel_mvx = s.limit_channel_mvx,
            .dispositivoReconhecimento = &session.dispositivoReconhecimento};
}

} // namespace

LanSide::LanSide(TMainKivo &kivo, Session &session, UserInteraction &ui, const Clock &clock,
                 RfTableSender &rfTables, Settings settings)
    : m_transport(kivo),
      m_transfer(transferServices(m_transport, m_sleep, ui, session, settings), clock),
      m_link(kivo, session, m_transfer, rfTables)
{}

LanSide::~LanSide() = default;
