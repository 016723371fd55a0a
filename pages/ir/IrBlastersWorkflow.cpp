/*
 * Backs the IR blaster page: lists the current central's blasters for its tiles, opens a blaster's
 * remote controls, and deletes a blaster. Deleting changes the session's in-memory model at once
 * and rebuilds the tiles later through the pacer.
 */
#include "pages/ir/IrBlastersWorkflow.h"

#include "app/Pacer.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/ir/IrLimits.h"
#include "pages/ir/IrPageViews.h"

using namespace Qt::StringLiterals;

IrBlastersWorkflow::IrBlastersWorkflow(PageServices services, IrBlastersView &view)
    : m_services(std::move(services)), m_view(view)
{}

QList<Tiavs *> IrBlastersWorkflow::blastersForTiles() const
{
    // Only blasters that IrLimits::live accepts become tiles; with no current central the list is
    // empty.
    QList<Tiavs *> shown;
    if (const TCentral *central = m_services.session.current_central) {
        for (Tiavs *blaster : central->liavs) {
            if (IrLimits::live(blaster))
                shown.append(blaster);
        }
    }
    return shown;
}

bool IrBlastersWorkflow::rightArrow() const
{
    const TCentral *central = m_services.session.current_central;
    // Every blaster of the central counts against TilesWithoutArrow here, not only the live ones.
    return central && central->liavs.Count() > TilesWithoutArrow;
}

void IrBlastersWorkflow::ScrollBoxIAVsOnClick(Tiavs *blaster)
{
    m_services.session.current_iav = blaster;
    m_view.openRemoteControls();
}

void IrBlastersWorkflow::ApagaItemControle(Tiavs *blaster)
{
    Session &session = m_services.session;
    session.current_central = blaster->central_pai;
    // A stored blaster (positive id) is marked deleted by negating its id and flagging it
    // modified. One never stored (id 0) is simply taken out of its central's list. A negative id
    // is left as is.
    if (blaster->id > 0) {
        blaster->id = -blaster->id;
        blaster->modificado = true;
    } else if (blaster->id == 0 && blaster->central_pai) {
        blaster->central_pai->liavs.Remove(blaster);
    }
    if (session.current_iav == blaster)
        session.current_iav = nullptr;
    m_services.traceLine(u"deleting iav: "_s + blaster->nome);
    // The rebuild waits RebuildAfterDeleteMs, then redraws the tiles and clears session.ptodelete.
    m_services.pacer.later(RebuildAfterDeleteMs, [this] {
        m_view.makeScrollBoxIAVs();
        m_services.session.ptodelete = nullptr;
    });
}
