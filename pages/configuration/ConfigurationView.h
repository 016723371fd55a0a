#pragma once

#include "pages/configuration/EmbeddedBrowser.h"

#include <memory>

// What the configuration page's workflow asks of the window.
class ConfigurationView
{
public:
    virtual ~ConfigurationView() = default;
    // A new embedded browser filling the page, reporting its loads through `events`.
    virtual std::unique_ptr<EmbeddedBrowser> createBrowser(EmbeddedBrowser::Events events) = 0;
    // The load watchdog: one shot, calling the workflow's tmrPageLoadedTimer().
    virtual void startWatchdog() = 0;
    virtual void stopWatchdog() = 0;
    // Back to the devices page (full mode) or the centrals page, their lists rebuilt.
    virtual void backToDevices() = 0;
    virtual void backToCentrals() = 0;
    // On to the conclusion page.
    virtual void goToConclusion() = 0;
};
