#pragma once

// What the main window's page flow asks of the window around it.
class FrameView
{
public:
    virtual ~FrameView() = default;
    // The id of the page shown.
    virtual int currentPage() const = 0;
    // The place of the page shown in the window's order of pages, how many pages there
    // are, and the id of the page at a place.
    virtual int currentIndex() const = 0;
    virtual int pageCount() const = 0;
    virtual int pageIdAt(int index) const = 0;
    // Every list's selection highlight and delete markers (Escape).
    virtual void clearSelections() = 0;
    // The administrator-code dialog; returns when it has closed.
    virtual void openAdminCodeDialog() = 0;
    // Re-applies the full mode to the window after that dialog.
    virtual void afterAdminCodeDialog() = 0;
};
