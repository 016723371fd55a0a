#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse input as the user gives it, delivered to the middle of the widget.
inline void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButtons buttons)
{
    const QPointF at(w->rect().center());
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void click(QWidget *w)
{
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
}

// The events a double click makes: a click, then a second press that arrives as a double
// click, then its release.
inline void doubleClick(QWidget *w)
{
    click(w);
    sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
}
