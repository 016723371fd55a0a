#pragma once

#include <QStringList>

class QImage;
class QRect;

class QWidget;

// What a person would see cut off in a widget tree, one line per fault naming the widget:
// - a label's or button's text that needs more room than the widget gives it (measured
//   with the widget's font, its word wrap, margins and the style's padding);
// - a button caption that touches the button's edges;
// - a text shortened with "…", or a name cut by its box, with no tooltip that holds it
//   whole;
// - a widget that reaches outside its parent (scrolled contents excepted).
// Only widgets shown within `root` are looked at.
QStringList textFitFaults(const QWidget *root);

// The contrast ratio of the text in `area` of `image`: its most frequent colour is the
// background, the colour furthest from it in lightness the text.
double textContrast(const QImage &image, const QRect &area);

// The shown labels of `root` whose text stands out from its background by less than
// `minimum` (the contrast ratio of the text's colour to the area's most frequent one), as
// drawn in a picture of `root`.
QStringList unreadableTexts(QWidget *root, double minimum = 3.0);
