/*
 * Paints black at alpha kAlpha over the whole parent window and lets mouse input pass through. It
 * follows the window's resizes through an event filter installed on the window and ignores every
 * close request.
 */
#include "ui/controls/TFormDim.h"

#include <QCloseEvent>
#include <QPainter>

TFormDim::TFormDim(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("FormDim"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
    setGeometry(window->rect());
    window->installEventFilter(this);
    // Raised above the window's other children so that it covers all of them.
    raise();
}

void TFormDim::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor shade(Qt::black);
    shade.setAlpha(kAlpha);
    painter.fillRect(rect(), shade);
}

void TFormDim::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

bool TFormDim::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
