/*
 * Paints one pixmap into the widget at the rectangle pictureRect computes from the chosen modes,
 * and turns mouse and key input into pressed, clicked and doubleClicked signals. pictureRect is
 * the single layout rule: extend-left comes first, then stretching or proportional shrinking, then
 * centring; paintEvent and focusFrameRect both build on it. Each setter stores its flag and
 * schedules a repaint. A click needs a left press and a left release inside the widget, and
 * m_pressedInside carries that between the two events.
 */
#include "ui/controls/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setCenter(bool on)
{
    m_center = on;
    update();
}

void PictureBox::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void PictureBox::setExtendLeft(bool on)
{
    m_extendLeft = on;
    update();
}

void PictureBox::setProportional(bool on)
{
    m_proportional = on;
    update();
}

QRect PictureBox::pictureRect() const
{
    // The device-independent size lays a high-ratio picture out at its logical size.
    const QSize own = m_picture.deviceIndependentSize().toSize();
    double w = own.width();
    double h = own.height();
    const double cw = width();
    const double ch = height();
    // A null picture has no size and lands nowhere.
    if (w <= 0 || h <= 0)
        return {};
    if (m_extendLeft) {
        const int atHeight = qRound(w * ch / h);
        // E.g. a 200×50 banner in a 400×40 control is 160 wide at height 40 and sits at x 240; a
        // control narrower than that gets the picture stretched over its whole rect.
        return atHeight < cw ? QRect(int(cw) - atHeight, 0, atHeight, int(ch)) : rect();
    }
    // Proportional alone only shrinks a picture that overflows; with stretch it also grows one
    // that fits.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional) {
            const double aspect = w / h;
            // Wide pictures fit the width first, tall ones the height, then refit if the other
            // side overflows: 300×100 in 150×40 gives 150×50, too tall, so 120×40.
            if (w > h) {
                w = cw;
                h = cw / aspect;
                if (h > ch) {
                    h = ch;
                    w = ch * aspect;
                }
            } else {
                h = ch;
                w = ch * aspect;
                if (w > cw) {
                    w = cw;
                    h = cw / aspect;
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect target(0, 0, qRound(w), qRound(h));
    if (m_center)
        target.moveTo(qRound((cw - w) / 2), qRound((ch - h) / 2));
    return target;
}

void PictureBox::setKeyboardButton(bool on)
{
    m_keyboardButton = on;
    // Tab focus only, so a mouse click leaves the focus where it was.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    update();
}

QRect PictureBox::focusFrameRect() const
{
    const QRect picture = pictureRect();
    if (picture.isEmpty())
        return rect();
    // The frame sits 3 pixels outside the picture but is clipped to the widget.
    return picture.adjusted(-3, -3, 3, 3).intersected(rect());
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect target = pictureRect();
        painter.drawPixmap(target, m_picture);
        if (m_extendLeft && target.left() > 0)
            painter.drawPixmap(QRect(0, 0, target.left(), height()), m_picture,
                               QRect(0, 0, 1, m_picture.height()));
    }
    if (m_keyboardButton && hasFocus()) {
        // A white ring around a dark one: one of them stands out on the dark pages and
        // the light panels of both brands alike.
        const QRectF frame = QRectF(focusFrameRect()).adjusted(1, 1, -1, -1);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(frame, 4, 4);
        painter.setPen(QPen(QColor(0x10, 0x2a, 0x43), 2));
        painter.drawRoundedRect(frame.adjusted(2, 2, -2, -2), 3, 3);
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click; the pressed signal goes out for every button.
    m_pressedInside = event->button() == Qt::LeftButton;
    emit pressed(event->button());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click =
        m_pressedInside && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressedInside = false;
    if (click)
        emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A double-click arms the following release as a click only when repeat clicks are on;
    // otherwise that release is no click.
    m_pressedInside = m_repeatClicks;
    emit doubleClicked();
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad modifier is ignored so keypad Enter counts, and auto-repeat is skipped so a held
    // key clicks once.
    if (m_keyboardButton && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    // Other keys go on to QWidget's default handling.
    QWidget::keyPressEvent(event);
}
