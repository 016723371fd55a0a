#pragma once

class QMainWindow;
class QTabWidget;

// Builds the banner, the bar of step pictures and the page control with its twelve pages,
// empty: each page area fills its own page with the controls it names. The window is
// never smaller than the pages' design size; when larger, the banner and the bar span its
// width and the pages stay centred below them.
QTabWidget *buildMainWindowPages(QMainWindow *window);
