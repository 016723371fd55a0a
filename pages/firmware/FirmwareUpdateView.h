#pragma once

#include <QString>

// What the firmware update dialog's flow asks of the dialog.
class FirmwareUpdateView
{
public:
    enum Page { Confirmation, Progress, Concluded };

    virtual ~FirmwareUpdateView() = default;
    virtual void showPage(Page page) = 0;
    virtual void setProgress(int position, int maximum, int percent) = 0;
    // The concluded page's verdict and instruction; the countdown labels show only after
    // a success.
    virtual void setVerdict(bool success) = 0;
    // Seconds left before the dialog may be closed, and whether "FECHAR" is enabled.
    virtual void setCountdown(int seconds, bool closeEnabled) = 0;
    virtual void closeDialog() = 0;
};
