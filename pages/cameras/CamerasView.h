#pragma once

// What the cameras workflow asks of the page that shows it.
class CamerasView
{
public:
    virtual ~CamerasView() = default;
    // Rebuilds the tiles from the opened central's cameras; after a search the strip
    // scrolls to its end.
    virtual void makeScrollBoxCameras(bool scrollToEnd) = 0;
};
