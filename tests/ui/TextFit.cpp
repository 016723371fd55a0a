/*
 * Finds text in a built widget tree that a user could not read. textFitFaults walks every visible
 * child below a root and asks widgetFault whether the text of a label, push button, line edit,
 * check box or radio button fits its room. It also checks that each widget lies inside its
 * parent's room. unreadableTexts grabs the root once and, for each visible label, measures the
 * contrast between the label's most frequent colour and its most distinct one. Each fault is one
 * line giving the widget's object path, its text and the sizes found, so an empty list means
 * nothing was found.
 */
#include "tests/ui/TextFit.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Room a caption keeps from each edge of its button.
constexpr int kCaptionEdge = 8;
// A text containing this character counts as shortened and must then carry a tooltip.
constexpr QChar kEllipsis(0x2026);

// Joins object names from the root's child down to the widget, using the class name where no name
// is set (for example TabDemo/QLabel); the root itself is left out.
QString nameOf(const QWidget *widget, const QWidget *root)
{
    QStringList path;
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : w->objectName());
    return path.join(u'/');
}

// The text as shown: "&&" is a single "&", a lone "&" marks a mnemonic and is not drawn.
QString shownText(QString text)
{
    // Escaped ampersands are parked as character 1 before single ones are removed, so Salvar &&
    // &Sair becomes Salvar & Sair.
    text.replace(u"&&"_s, QString(QChar(0x1)));
    text.remove(u'&');
    text.replace(QChar(0x1), u'&');
    return text;
}

// Scrolled contents may be larger than their viewport, and a widget of a scroll area's
// frame is placed by the area itself.
bool placedByScrollArea(const QWidget *widget)
{
    // A widget with no parent counts as placed, so it is never measured against a parent.
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return true;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
    return (area && area->viewport() == parent) ||
           qobject_cast<const QAbstractScrollArea *>(parent);
}

// Returns why a label's text does not fit, or an empty string when it does.
QString labelFault(const QLabel *label)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    // Rich text is measured with Qt's own layout: the height for the current width when the label
    // wraps, otherwise the size hint, whose width must also fit.
    if (rich) {
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        if (needed > label->height() ||
            (!label->wordWrap() && label->sizeHint().width() > label->width()))
            return u"needs %1x%2, has %3x%4"_s.arg(label->sizeHint().width())
                .arg(needed)
                .arg(label->width())
                .arg(label->height());
        return {};
    }
    const int margin = label->margin();
    // Plain text gets the contents rect shrunk by the margin on each side, so a 100 x 20 contents
    // rect with margin 2 leaves 96 x 16.
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // The measuring box is 1<<20 pixels tall, so only the width limits wrapping and the height
    // found is the text's full height.
    const QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    if (needed.width() > room.width() || needed.height() > room.height())
        return u"needs %1x%2, has %3x%4"_s.arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

// A fault when the caption, plus the icon and 4 px of spacing, is wider than the style's contents
// rect, when the line height exceeds the button's height less 4, or when the caption leaves less
// than kCaptionEdge on each side.
QString pushButtonFault(const QPushButton *button)
{
    const QString text = shownText(button->text());
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int needed = button->fontMetrics().horizontalAdvance(text);
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    // Upright: the caption is drawn centred and not clipped to the padding, so it needs
    // the line's height within the border.
    if (needed > room.width() || button->fontMetrics().height() > button->height() - 4)
        return u"needs %1x%2, has %3x%4"_s.arg(needed)
            .arg(button->fontMetrics().height())
            .arg(room.width())
            .arg(button->height() - 4);
    // For example, a 100 px button with a 90 px caption has 10 px to spare, which is less than 16,
    // so it fails even though the caption fits.
    if (button->width() - needed < 2 * kCaptionEdge)
        return u"caption of %1 px touches the edges of %2 px"_s.arg(needed).arg(button->width());
    return {};
}

// Chooses the check by the widget's type; empty text and every other widget type give no fault.
QString widgetFault(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return {};
        if (label->text().contains(kEllipsis) && label->toolTip().isEmpty())
            return u"shortened with no tooltip"_s;
        return labelFault(label);
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        if (button->text().isEmpty())
            return {};
        if (button->text().contains(kEllipsis) && button->toolTip().isEmpty())
            return u"shortened with no tooltip"_s;
        return pushButtonFault(button);
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        // A typed-in text may run on; a name shown in a box that is not being edited is
        // whole, or whole in its tooltip.
        if (edit->text().isEmpty() || edit->hasFocus() || edit->echoMode() != QLineEdit::Normal)
            return {};
        // The room is the style's text area less the text margins and 4 px; a longer text passes
        // only when the tooltip holds the whole text.
        QStyleOptionFrame option;
        option.initFrom(edit);
        const QMargins margins = edit->textMargins();
        const int room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
            margins.left() - margins.right() - 4;
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        if (needed > room && edit->toolTip() != edit->text())
            return u"needs %1 px, has %2, no tooltip"_s.arg(needed).arg(room);
        return {};
    }
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget)) {
        // Check boxes and radio buttons only need room for their size hint, indicator and text
        // together.
        const QSize hint = widget->sizeHint();
        if (hint.width() > widget->width() || hint.height() > widget->height())
            return u"needs %1x%2, has %3x%4"_s.arg(hint.width())
                .arg(hint.height())
                .arg(widget->width())
                .arg(widget->height());
    }
    return {};
}

// sRGB relative luminance: each channel is linearised, then weighted 0.2126, 0.7152 and 0.0722, so
// white gives 1 and black gives 0.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

// Takes the area's most frequent colour as the background and returns the highest contrast ratio
// of any colour present against it, so anti-aliased edges do not lower the result; black text on
// white gives (1 + 0.05) / (0 + 0.05) = 21, and an empty area gives 1.
double textContrast(const QImage &image, const QRect &area)
{
    std::map<QRgb, int> counts;
    // QRect's bottom and right are inclusive, hence the <= comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    if (counts.empty())
        return 1.0;
    // On a tie, the colour that comes first in the map's order, which is the lowest QRgb value,
    // wins.
    const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                                return a.second < b.second;
                            })->first;
    const double lb = luminance(QColor(background));
    double best = 1.0;
    for (const auto &[rgb, count] : counts) {
        const double l = luminance(QColor(rgb));
        best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
    }
    return best;
}

QStringList unreadableTexts(QWidget *root, double minimum)
{
    QStringList faults;
    // One grab serves every label; each label's rect is mapped into the root's coordinates and
    // clipped to the image, so a label lying wholly outside the image gives an empty area and a
    // contrast of 1.
    const QImage shot = root->grab().toImage();
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(root) || label->text().trimmed().isEmpty())
            continue;
        const QRect area =
            QRect(label->mapTo(root, QPoint(0, 0)), label->size()).intersected(shot.rect());
        const double contrast = textContrast(shot, area);
        // The contrast is reported with one decimal.
        if (contrast < minimum)
            faults << u"%1 \"%2\": contrast %3"_s.arg(nameOf(label, root), label->text())
                          .arg(contrast, 0, 'f', 1);
    }
    return faults;
}

QStringList textFitFaults(const QWidget *root)
{
    QStringList faults;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        // Windows, widgets hidden relative to the root and widgets with an empty size are skipped.
        if (widget->isWindow() || !widget->isVisibleTo(root) || widget->size().isEmpty())
            continue;
        const QString name = nameOf(widget, root);
        const QString fault = widgetFault(widget);
        if (!fault.isEmpty()) {
            // The report uses the widget's text property with line breaks turned into spaces; a
            // widget without that property shows an empty text.
            QString text = widget->property("text").toString();
            faults << u"%1 \"%2\": %3"_s.arg(name, text.replace(u'\n', u' '), fault);
        }
        // A framed parent (a card with a border) holds its children within the frame.
        const QWidget *parent = widget->parentWidget();
        const auto *frame = qobject_cast<const QFrame *>(parent);
        // A parent frame with a drawn border offers only its contents rect, any other parent
        // offers its whole rect, and the child's geometry in parent coordinates must lie inside
        // that room.
        const QRect room =
            frame && frame->frameWidth() > 0 ? frame->contentsRect() : parent->rect();
        if (!placedByScrollArea(widget) && !room.contains(widget->geometry()))
            faults << u"%1: at (%2,%3) %4x%5 outside its parent's room of %6x%7"_s.arg(name)
                          .arg(widget->x())
                          .arg(widget->y())
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(room.width())
                          .arg(room.height());
    }
    return faults;
}
