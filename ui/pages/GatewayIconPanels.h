#pragma once

#include "ui/controls/TPanelIcon.h"

class TCentral;
class TDispositivos;

// The icon tile bound to a central: every tile event carries the central.
class TCentralGatewayIconPanel : public TPanelIcon
{
    Q_OBJECT
public:
    TCentralGatewayIconPanel(TCentral *central, QWidget *parent);
    TIdObject *tileData() const override;
    TCentral *central() const { return m_central; }

private:
    TCentral *m_central;
};

// The icon tile bound to a device.
class TDispositivoGatewayIconPanel : public TPanelIcon
{
    Q_OBJECT
public:
    TDispositivoGatewayIconPanel(TDispositivos *device, QWidget *parent);
    TIdObject *tileData() const override;
    TDispositivos *device() const { return m_device; }

private:
    TDispositivos *m_device;
};

// Takes every tile out of a strip and deletes it once control is back in the event
// loop, so a tile may remove the strip from its own event handler.
class TVexAdvScrollBox;
void destroyTiles(TVexAdvScrollBox *strip);
