#pragma once

#include "app/UserInteraction.h"

#include <QPixmap>

class QMessageBox;

// The program's message boxes in its own words and look: the buttons take their captions
// from the message table (a caption the table lacks keeps the toolkit's), and the icon is
// drawn at the screen's resolution instead of the style's small bitmaps.
void applyMessageBoxLook(QMessageBox &box, MessageIcon icon);

// The message box icon of a kind, `size` pixels square at the pixel ratio given; a null
// picture for MessageIcon::None.
QPixmap messageBoxIcon(MessageIcon icon, int size, qreal devicePixelRatio);
