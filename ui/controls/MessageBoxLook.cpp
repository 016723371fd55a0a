/*
 * Draws the message-box icons with QPainter and dresses a QMessageBox with translated button
 * captions and that icon. messageBoxIcon paints into a pixmap sized for the device pixel ratio and
 * scaled so every shape is given in a unit square: a coloured badge (a rounded triangle for
 * warnings, a disc otherwise) with a white glyph of round-capped strokes and dots on it.
 * applyMessageBoxLook renames the standard buttons the box holds and sets the icon at 40 logical
 * pixels.
 */
#include "ui/controls/MessageBoxLook.h"

#include "app/Messages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

constexpr int kIconSize = 40;

// Bright enough on both brands' dark message boxes; the glyph is white on every one.
QColor badgeColor(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning:
        return QColor(0xe0, 0x8a, 0x00);
    case MessageIcon::Error:
        return QColor(0xd6, 0x3f, 0x3a);
    case MessageIcon::Information:
    case MessageIcon::Question:
    case MessageIcon::None:
        break;
    }
    // Information and Question share the blue badge; None falls here too but is never drawn.
    return QColor(0x2f, 0x86, 0xd0);
}

// The painter works in a unit square; strokes are round-capped lines.
void line(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
}

void dot(QPainter &p, QPointF centre)
{
    // Radius in unit-square terms: about 2.3 pixels on a 40-pixel icon.
    constexpr qreal r = 0.058;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r, r);
    p.restore();
}

} // namespace

QPixmap messageBoxIcon(MessageIcon icon, int size, qreal devicePixelRatio)
{
    if (icon == MessageIcon::None || size <= 0)
        return {};
    // Rounded up so the picture covers the logical size: 40 at ratio 1.25 gives 50 pixels, at 1.5
    // gives 60.
    const int pixels = static_cast<int>(std::ceil(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here one unit is the full icon side, so 0.5 is the middle at any size.
    p.scale(size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeColor(icon));
    if (icon == MessageIcon::Warning) {
        // A triangle with rounded corners, its glyph a little below the middle.
        QPainterPath triangle;
        triangle.moveTo(0.5, 0.06);
        triangle.lineTo(0.96, 0.9);
        triangle.lineTo(0.04, 0.9);
        triangle.closeSubpath();
        // Stroking the filled triangle with a wide round-joined pen of the same colour rounds its
        // corners.
        p.setPen(QPen(badgeColor(icon), 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(triangle);
    } else {
        p.drawEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    }

    p.setPen(QPen(Qt::white, 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case MessageIcon::Information:
        dot(p, {0.5, 0.29});
        line(p, {0.5, 0.45}, {0.5, 0.74});
        break;
    case MessageIcon::Warning:
        line(p, {0.5, 0.36}, {0.5, 0.6});
        dot(p, {0.5, 0.76});
        break;
    case MessageIcon::Error:
        line(p, {0.34, 0.34}, {0.66, 0.66});
        line(p, {0.66, 0.34}, {0.34, 0.66});
        break;
    case MessageIcon::Question: {
        QPainterPath hook;
        hook.moveTo(0.36, 0.38);
        // Starts at the left of the circle and sweeps 250 degrees clockwise over the top, then
        // curves down into the stem.
        hook.arcTo(QRectF(0.36, 0.22, 0.28, 0.28), 180, -250);
        hook.quadTo(0.5, 0.5, 0.5, 0.58);
        p.drawPath(hook);
        dot(p, {0.5, 0.75});
        break;
    }
    case MessageIcon::None:
        break;
    }
    return pixmap;
}

void applyMessageBoxLook(QMessageBox &box, MessageIcon icon)
{
    const std::pair<QMessageBox::StandardButton, const QString *> captions[] = {
        {QMessageBox::Yes, &BT_SIM},
        {QMessageBox::No, &BT_NAO},
        {QMessageBox::Ok, &BT_OK},
        {QMessageBox::Cancel, &LB_CANCELAR},
    };
    for (const auto &[button, caption] : captions) {
        QAbstractButton *shown = box.button(button);
        // Buttons the box lacks are skipped, and an empty table caption leaves the toolkit's text.
        if (shown && !caption->isEmpty())
            shown->setText(*caption);
    }
    if (icon != MessageIcon::None)
        box.setIconPixmap(messageBoxIcon(icon, kIconSize, box.devicePixelRatioF()));
}
