#pragma once

class QMainWindow;
class QTabWidget;

// Builds the banner, the bar of step pictures and the twelve pages of the main window
// with every control the pages name. Controls are found by their object names.
QTabWidget *buildMainWindowPages(QMainWindow *window);

// Centres each page's row of bottom buttons again, after some were taken out.
void centreButtonRows(QTabWidget *body);
