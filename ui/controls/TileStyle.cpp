/*
 * Applies fixed fonts and stylesheets to a tile's name editor, white labels and command buttons;
 * each call replaces the widget's whole stylesheet, so any style set on it before is lost.
 */
#include "ui/controls/TileStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace TileStyle {

void nameEditor(QLineEdit *edit)
{
    edit->setFrame(false);
    // The longName rule matches the property TileNameEdit sets, and takes effect only once that
    // editor re-polishes itself.
    edit->setStyleSheet(u"QLineEdit { background: #ffffff; color: #263441;"
                        " border: 1px solid #c9d3dc; border-radius: 4px;"
                        " font-size: 11px; font-weight: 600; padding: 0 3px; }"
                        // A dark border on a tinted box: the focus shows on every
                        // tile colour without the text moving.
                        " QLineEdit:focus { border: 1px solid #0f5f93; background: #e3f1fb; }"
                        " QLineEdit[longName=\"true\"] { font-size: 9px; }"_s);
}

void whiteLabel(QLabel *label, int pointSize)
{
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // The translucent attribute and transparent background let the tile picture behind show
    // through the label.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(u"QLabel { color: #ffffff; background: transparent; }"_s);
}

void commandButton(QPushButton *button)
{
    // Hover and pressed states change only the background; the text stays white.
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { background: #2f9bd6; color: #ffffff; border: none;"
                          " border-radius: 6px; font-size: 11px; font-weight: bold; }"
                          " QPushButton:hover { background: #41aee8; }"
                          " QPushButton:pressed { background: #1f7fb4; }"_s);
}

} // namespace TileStyle
