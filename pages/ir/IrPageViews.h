#pragma once

// What the IR workflows ask of the pages that show them.

// The IR blasters page.
class IrBlastersView
{
public:
    virtual ~IrBlastersView() = default;
    virtual void makeScrollBoxIAVs() = 0;
    // Builds the remote controls page of the session's current IR blaster and shows it.
    virtual void openRemoteControls() = 0;
};

// The remote controls page.
class RemoteControlsView
{
public:
    virtual ~RemoteControlsView() = default;
    // Refreshes the title and rebuilds the tiles; after an addition the strip scrolls to
    // its end.
    virtual void makeScrollBoxIAVsCanais(bool scrollToEnd) = 0;
    // Builds the IR codes page of the session's current remote control and shows it.
    virtual void openIrCodes() = 0;
};

// The IR codes page.
class IrCodesView
{
public:
    virtual ~IrCodesView() = default;
    virtual void makeScrollBoxIAVsCanaisIRs(bool scrollToEnd) = 0;
};
