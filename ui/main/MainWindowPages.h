#pragma once

#include "ui/main/PageTable.h"

#include <vector>

class BrandLook;
class PictureBox;
class QLabel;
class QMainWindow;
class QTabWidget;

// The widgets of one step of the step bar.
struct StepBarPictures
{
    PictureBox *step = nullptr;    // the whole bar with this step highlighted
    PictureBox *visited = nullptr; // the step's tick
    QLabel *caption = nullptr;     // shown when the brand has no step pictures
};

// The window's own widgets.
struct MainWindowWidgets
{
    QTabWidget *body = nullptr;
    std::vector<StepBarPictures> steps;
    QLabel *syncProgress = nullptr;
};

// Builds the banner and the bar of the table's steps with the brand's pictures, and the
// page control with a sheet for each row of the table, empty: each page fills its own
// sheet. The window is never smaller than the pages' design size; when larger, the banner
// and the bar span its width and the pages stay centred below them.
MainWindowWidgets buildMainWindowPages(QMainWindow *window, const PageTable &table,
                                       const BrandLook &look);
