#pragma once

// What the configuration page's workflow asks of the window.
class ConfigurationView
{
public:
    virtual ~ConfigurationView() = default;
    // Back to the devices page (full mode) or the centrals page, their lists rebuilt.
    virtual void backToDevices() = 0;
    virtual void backToCentrals() = 0;
    // On to the conclusion page.
    virtual void goToConclusion() = 0;
    // Shows "ENVIAR CONFIGURAÇÕES" exactly when some central may receive its configuration.
    virtual void setSendButtonVisible(bool visible) = 0;
};
