#pragma once

#include "app/Pacer.h"
#include "lan/LanCentralLink.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TransferTransport.h"

#include <QString>

class Clock;
class RfTableSender;
class Session;
class TMainKivo;
class UserInteraction;

// The program's LAN side over the link object: the central link, the transport of the
// transfer messages and the configuration transfer whose workers it starts when a marked
// central connects. Lives on the main thread as long as the link object.
class LanSide
{
public:
    struct Settings
    {
        int limit_channel_mvx = 0;
        // The workers' pauses (unset: real sleeps).
        Pacer *workerPacer = nullptr;
    };

    // clock gives the local time of the transfer's clock message; rfTables delivers the RF
    // table to the centrals that connect for it.
    LanSide(TMainKivo &kivo, Session &session, UserInteraction &ui, const Clock &clock,
            RfTableSender &rfTables, Settings settings);
    ~LanSide();

    LanCentralLink &link() { return m_link; }
    ConfigurationTransfer &transfer() { return m_transfer; }
    TransferTransport &transport() { return m_transport; }

private:
    SleepingPacer m_sleep;
    LanTransferTransport m_transport;
    ConfigurationTransfer m_transfer;
    LanCentralLink m_link;
};
