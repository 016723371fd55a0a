#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The Kivo brand font: bold, drawn in the colour kivoFontColor().
QFont SetFontKivo(const QFont &base = {});
QColor kivoFontColor();

// Gives the widget the brand font and its text colour.
void applyFontKivo(QWidget *widget);
