#pragma once

// What the radio motors workflow asks of the page that shows it.
class RadioMotorsView
{
public:
    virtual ~RadioMotorsView() = default;
    // Rebuilds the tiles from the transmitter's channels; after an addition the strip
    // scrolls to its end.
    virtual void makeScrollBoxCortinas(bool scrollToEnd) = 0;
};
