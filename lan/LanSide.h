#pragma once

#include "app/Pacer.h"
#include "lan/LanCentralLink.h"
#include "lan/transfer/ConfigurationSendPage.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TransferTransport.h"

#include <QString>

class Session;
class TMainKivo;
class UserInteraction;

// The program's LAN side over the link object: the central link, the configuration
// transfer whose workers it starts when a marked central connects, and the conclusion
// page's sending. Lives on the main thread as long as the link object.
class LanSide
{
public:
    struct Settings
    {
        QString software_type;
        int limit_channel_mvx = 0;
        // The workers' pauses (unset: real sleeps); the page's own pauses use pagePacer,
        // which on the main thread may keep the window's events running.
        Pacer *workerPacer = nullptr;
        Pacer *pagePacer = nullptr;
        std::function<void()> ActiveControlNil;
        // The local time of the clock message; the system clock when unset.
        std::function<QDateTime()> clock;
    };

    LanSide(TMainKivo &kivo, Session &session, UserInteraction &ui, Settings settings);
    ~LanSide();

    LanCentralLink &link() { return m_link; }
    ConfigurationTransfer &transfer() { return m_transfer; }
    ConfigurationSendPage &page() { return m_page; }

private:
    SleepingPacer m_sleep;
    LanTransferTransport m_transport;
    ConfigurationTransfer m_transfer;
    LanCentralLink m_link;
    ConfigurationSendPage m_page;
};
