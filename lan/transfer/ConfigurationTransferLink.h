#pragma once

#include "app/Pacer.h"
#include "lan/transfer/ConfigurationSendPage.h"
#include "lan/transfer/ConfigurationTransfer.h"
#include "lan/transfer/TransferTransport.h"

#include <QString>

class MainWindowLan;
class TDispositivos;
class TMainKivo;
class UserInteraction;

// The configuration transfer joined to the LAN link: the connect handler starts the
// workers, the conclusion page asks the centrals through the link. Lives on the main
// thread as long as the link.
class ConfigurationTransferLink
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
        // Where the devices page keeps the device registered last.
        TDispositivos **dispositivoReconhecimento = nullptr;
    };

    ConfigurationTransferLink(TMainKivo &kivo, MainWindowLan &lan, UserInteraction &ui,
                              Settings settings);
    ~ConfigurationTransferLink();

    ConfigurationTransfer &transfer() { return m_transfer; }
    ConfigurationSendPage &page() { return m_page; }

private:
    MainWindowLan &m_lan;
    SleepingPacer m_sleep;
    LanTransferTransport m_transport;
    ConfigurationTransfer m_transfer;
    ConfigurationSendPage m_page;
};
