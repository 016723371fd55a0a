#pragma once

#include <QString>

#include <functional>
#include <vector>

class Page;
class QWidget;
struct PageKit;

// One page of the main window: its id, the sheet the window makes for it, the step of the
// step bar it belongs to, and how the page is made on that sheet. The window, the step bar
// and the navigation are all built from a table of these rows, in tab order.
struct PageRow
{
    int id = 0;
    // Object name and caption of the page's sheet.
    QString tab;
    QString tabCaption;
    // Object name of the step bar's picture of the page's step ("ImageNavLogin"), and the
    // caption shown when the brand has no step pictures. Pages of one step name the same
    // step; a page with an empty step belongs to none. The bar shows the steps in the
    // order they first appear in the table.
    QString step;
    QString stepCaption;
    // Builds the page's widgets on its sheet; the page is a child of the window.
    std::function<Page *(QWidget &sheet, PageKit &kit)> make;
};

using PageTable = std::vector<PageRow>;

// The steps of the step bar, in order: the distinct non-empty steps of the rows.
struct PageStep
{
    QString picture;
    QString caption;
};
struct PageSteps
{
    std::vector<PageStep> steps;
    // For each row, the place of its step in steps, or -1 when it has none.
    std::vector<int> stepOfRow;
};
PageSteps pageSteps(const PageTable &table);
// The row's place in the table, or -1.
int rowIndexOf(const PageTable &table, int id);

// The sheets and the pages the window has made so far from its table, for an area that
// makes more than one page (they are made in table order).
class MadePages
{
public:
    virtual ~MadePages() = default;
    // The sheet of the page of this id.
    virtual QWidget &sheet(int id) const = 0;
    // The page of this id, or null while it is not made.
    virtual Page *page(int id) const = 0;
};
