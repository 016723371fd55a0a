/*
 * Wires the windowless page workflows to a logged-in PageSession. The LAN objects are built in
 * member order, each from members declared before it. services() bundles them with the session's
 * sync service and the static trace function for the page code.
 */
#include "tools/kivoctl/HeadlessPages.h"

#include "tools/kivoctl/LanOptions.h"
#include "tools/kivoctl/PageSession.h"

using namespace Qt::StringLiterals;

namespace {

LanSide::Settings lanSettings(const StartupSettings &settings)
{
    LanSide::Settings s;
    s.limit_channel_mvx = settings.limit_channel_mvx;
    return s;
}

} // namespace

// The initializer list depends on declaration order: m_ui and m_clock exist before m_kivo, and
// m_kivo and m_connectionPacer before m_rfTables and m_lan.
HeadlessPages::HeadlessPages(const CommandContext &context, PageSession &account)
    : m_account(account), m_kivo(lanEndpoints(context), m_ui, m_clock),
      m_rfTables(m_kivo, m_connectionPacer), m_lan(m_kivo, account.runSession(), m_ui, m_clock,
                                                   m_rfTables, lanSettings(account.settings()))
{
    if (!m_kivo.listenerOpen())
        throw CommandError(
            toStd(u"cannot listen on UDP port %1: %2"_s.arg(m_kivo.endpoints().listenPort)
                      .arg(m_kivo.listenerError())));
    m_state.settings = account.settings();
    m_state.VersaoFull = true;
}

PageServices HeadlessPages::services()
{
    return {m_account.runSession(), m_lan.link(),       m_ui, m_pacer, m_state,
            m_account.sync(),       &PageSession::trace};
}
