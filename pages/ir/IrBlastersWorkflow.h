#pragma once

#include "pages/PageServices.h"

#include <QList>

class IrBlastersView;
class Tiavs;

// The IR blasters page without widgets: the central's live IR blasters, opening one and
// deleting an IR blaster record. Main thread.
class IrBlastersWorkflow
{
public:
    static constexpr int TilesWithoutArrow = 4;
    static constexpr int RebuildAfterDeleteMs = 50;

    IrBlastersWorkflow(PageServices services, IrBlastersView &view);

    QList<Tiavs *> blastersForTiles() const;
    // The right arrow shows when the central has more than 4 IR blaster records.
    bool rightArrow() const;
    void ScrollBoxIAVsOnClick(Tiavs *blaster);
    // Uploaded: marked for deletion; never uploaded: removed. The tiles follow 50 ms later.
    void ApagaItemControle(Tiavs *blaster);

private:
    PageServices m_services;
    IrBlastersView &m_view;
};
