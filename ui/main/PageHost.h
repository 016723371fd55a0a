#pragma once

#include <QString>

class QWidget;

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
    // The window's caption, and the program's own caption that start-up gave it.
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &text) = 0;
    virtual QString programCaption() const = 0;
    // Whether the window's pages take input (a page's own modeless wait turns them off).
    virtual void setPagesEnabled(bool enabled) = 0;
    // The window, as the parent of a page's dialogs and menus and for its events.
    virtual QWidget &widget() = 0;
};
