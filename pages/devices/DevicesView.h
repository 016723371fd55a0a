#pragma once

class TDispositivos;
class Tiavs;

// What the devices workflow asks of the page that shows it.
class DevicesView
{
public:
    virtual ~DevicesView() = default;
    // The device wait dialog, shown modally: true when a registration closed it.
    virtual bool showDeviceWaitDialog() = 0;
    // Closes the dialog with that result (a registration arrived).
    virtual void closeDeviceWaitDialog() = 0;
    // Rebuilds the tiles; after a registration the strip scrolls to its end.
    virtual void makeScrollBoxDispositivos(bool scrollToEnd) = 0;
    // Opening a device by kind: a keypad's tuning, an IR blaster's remote controls, the
    // radio motors of the central's transmitter.
    virtual void openKeypadDialog(TDispositivos *device) = 0;
    virtual void openRemoteControls(Tiavs *blaster) = 0;
    virtual void openRadioMotors(TDispositivos *device) = 0;
};
