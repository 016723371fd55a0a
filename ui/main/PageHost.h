#pragma once

// What a page may ask of the window around it.
class PageHost
{
public:
    virtual ~PageHost() = default;
    // Shows the page of this id (from the table of pages); showing the page already shown
    // enters it again.
    virtual void showPage(int id) = 0;
    // The id of the page shown.
    virtual int currentPageId() const = 0;
    // Takes the keyboard focus away from whatever has it, as a click on the background does.
    virtual void clearFocus() = 0;
};
