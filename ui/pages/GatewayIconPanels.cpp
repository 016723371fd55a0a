/*
 * Binds icon tiles to a central or a device, so that tileData hands the bound record to every tile
 * event. Also clears all the tiles of a strip.
 */
#include "ui/pages/GatewayIconPanels.h"

#include "model/EstruturaDeDados.h"
#include "ui/controls/TVexAdvScrollBox.h"

TCentralGatewayIconPanel::TCentralGatewayIconPanel(TCentral *central, QWidget *parent)
    : TPanelIcon(parent), m_central(central)
{}

TIdObject *TCentralGatewayIconPanel::tileData() const
{
    return m_central;
}

TDispositivoGatewayIconPanel::TDispositivoGatewayIconPanel(TDispositivos *device, QWidget *parent)
    : TPanelIcon(parent), m_device(device)
{}

TIdObject *TDispositivoGatewayIconPanel::tileData() const
{
    return m_device;
}

void destroyTiles(TVexAdvScrollBox *strip)
{
    const auto tiles = strip->tiles();
    for (QWidget *tile : tiles) {
        tile->hide();
        // Hiding and unparenting take the tile out of the strip at once. Destruction waits for the
        // event loop, so a handler still running on the tile keeps a live object.
        tile->setParent(nullptr);
        tile->deleteLater();
    }
}
