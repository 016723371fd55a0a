#pragma once

class TDispositivos;
class Tiavs;

// How long the device wait dialog waits for a device to announce itself.
inline constexpr int kDeviceWaitMs = 20000;

// How the device wait dialog ended: a registration (or Escape) closed it, nobody announced
// a device in time, or the user cancelled the wait.
enum class DeviceWaitEnd { Registered, TimedOut, Cancelled };

// What the devices workflow asks of the page that shows it.
class DevicesView
{
public:
    virtual ~DevicesView() = default;
    // The device wait dialog, shown modally.
    virtual DeviceWaitEnd showDeviceWaitDialog() = 0;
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
