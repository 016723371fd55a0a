#pragma once

class QWidget;

// Overwrites the fixed captions of the main window's controls with the texts of the
// message table. Run once at start-up, after the brand look.
void TransLateComponents(QWidget *mainWindow);
