#pragma once

#include "app/Clock.h"
#include "app/Pacer.h"
#include "app/RunState.h"
#include "lan/LanSide.h"
#include "lan/Main_Form.h"
#include "pages/PageServices.h"
#include "pages/firmware/RfTableDelivery.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/TerminalInteraction.h"

class PageSession;

// The pages' workflows without windows, for the commands that work like the centrals and
// devices pages: the logged-in session, the LAN side of the program (link object, central
// link, configuration transfer, RF table delivery), the terminal for messages and real
// waits. Full mode.
class HeadlessPages
{
public:
    // Opens the LAN listener (a CommandError when it cannot) for a logged-in account.
    HeadlessPages(const CommandContext &context, PageSession &account);

    PageServices services();
    CentralLink &link() { return m_lan.link(); }
    LanSide &lan() { return m_lan; }
    TMainKivo &kivo() { return m_kivo; }
    RfTableSender &rfTables() { return m_rfTables; }
    UserInteraction &ui() { return m_ui; }
    PageSession &account() { return m_account; }

private:
    PageSession &m_account;
    RunState m_state;
    TerminalInteraction m_ui;
    SleepingPacer m_pacer;
    SystemClock m_clock;
    TMainKivo m_kivo;
    SleepingPacer m_connectionPacer; // the pause after an RF table, on the connection's thread
    RfTableDelivery m_rfTables;      // sends nothing until a command queues a table
    LanSide m_lan;
};
