/*
 * Makes the Kivo brand text: a bold copy of a given font, drawn in one fixed dark colour, and
 * applies both to a widget.
 */
#include "ui/FontKivo.h"

#include <QPalette>
#include <QWidget>

QFont SetFontKivo(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

QColor kivoFontColor()
{
    return QColor(0x26, 0x34, 0x41);
}

void applyFontKivo(QWidget *widget)
{
    widget->setFont(SetFontKivo(widget->font()));
    // The colour is set for the window, plain and button text roles, so labels, edit fields and
    // buttons take it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, kivoFontColor());
    palette.setColor(QPalette::Text, kivoFontColor());
    palette.setColor(QPalette::ButtonText, kivoFontColor());
    widget->setPalette(palette);
}
