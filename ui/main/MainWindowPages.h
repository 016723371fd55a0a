#pragma once

class QMainWindow;
class QTabWidget;

// Builds the banner, the bar of step pictures and the page control with its twelve pages,
// empty: each page area fills its own page with the controls it names.
QTabWidget *buildMainWindowPages(QMainWindow *window);
