#pragma once

#include <QString>

// What the centrals workflow asks of the page that shows it.
class CentralsView
{
public:
    virtual ~CentralsView() = default;
    // Destroys every central's tile (clearing each central's carousel_item).
    virtual void destroyTiles() = 0;
    // Rebuilds the tiles from the account's centrals.
    virtual void makeScrollBoxCentrais() = 0;
    // Rebuilds them once the current event has been handled, however often it is asked
    // meanwhile: each discovery answer asks, and they come in bursts.
    virtual void scheduleTilesRebuild() = 0;
    // The opened central's devices page, built and shown.
    virtual void openDevicesPage() = 0;
    // The embedded configuration page (reduced mode).
    virtual void openConfigurationPage() = 0;
    // The window caption.
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &text) = 0;
};
