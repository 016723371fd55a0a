#include "ui/main/ContentAnchors.h"

#include <QEvent>
#include <QWidget>

ContentAnchors::ContentAnchors(QWidget *root) : QObject(root), m_root(root)
{
    root->installEventFilter(this);
}

void ContentAnchors::add(QWidget *widget, Anchor anchor, QSize parentDesign)
{
    m_entries.append({widget, anchor, widget->geometry(), parentDesign});
}

void ContentAnchors::place()
{
    for (const Entry &entry : std::as_const(m_entries)) {
        // Below the design size the parent is never smaller than its minimum; a parent
        // not laid out yet keeps its children where they were designed.
        const QSize grown =
            (entry.widget->parentWidget()->size() - entry.parentDesign).expandedTo(QSize(0, 0));
        QRect r = entry.design;
        switch (entry.anchor) {
        case Anchor::Right:
            r.translate(grown.width(), 0);
            break;
        case Anchor::Span:
            r.setWidth(r.width() + grown.width());
            break;
        case Anchor::Centre:
            r.translate(grown.width() / 2, grown.height() / 2);
            break;
        }
        entry.widget->setGeometry(r);
    }
}

bool ContentAnchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_root && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
