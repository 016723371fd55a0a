#pragma once

#include "pages/frame/NavigationAction.h"

#include <vector>

class QAbstractButton;

// A button of a page that moves between pages, and where it leads; the window's frame
// carries the move out.
struct NavigationButton
{
    QAbstractButton *button = nullptr;
    NavigationAction action;
};

// A page of the main window. It builds and holds its own widgets on the sheet the window
// gives it, and shows or hides its own controls each time it is shown.
class Page
{
public:
    virtual ~Page() = default;
    // The page has just been shown.
    virtual void entered() = 0;
    // Another page is about to be shown instead of this one.
    virtual void left() {}
    // Escape: the page drops its selection highlight and delete markers.
    virtual void clearSelection() {}
    // The page's buttons that move between pages.
    virtual std::vector<NavigationButton> navigation() const { return {}; }
};
