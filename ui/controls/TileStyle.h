#pragma once

class QLabel;
class QLineEdit;
class QPushButton;

// The shared look of the tiles' own widgets, the same for both brands: the tile
// pictures carry the brand-neutral card on which these sit.
namespace TileStyle {
void nameEditor(QLineEdit *edit);
void whiteLabel(QLabel *label, int pointSize);
void commandButton(QPushButton *button);
} // namespace TileStyle
