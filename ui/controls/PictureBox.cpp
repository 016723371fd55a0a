#include "ui/controls/PictureBox.h"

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

void PictureBox::setProportional(bool on)
{
    m_proportional = on;
    update();
}

QRect PictureBox::pictureRect() const
{
    const QSize own = m_picture.deviceIndependentSize().toSize();
    double w = own.width();
    double h = own.height();
    const double cw = width();
    const double ch = height();
    if (w <= 0 || h <= 0)
        return {};
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional) {
            const double aspect = w / h;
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

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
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
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
