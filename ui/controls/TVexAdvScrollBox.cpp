#include "ui/controls/TVexAdvScrollBox.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollBar>

namespace {

// The widgets among an object's direct children, in their order.
QList<QWidget *> childWidgets(const QObject *parent)
{
    QList<QWidget *> widgets;
    for (QObject *child : parent->children()) {
        if (child->isWidgetType())
            widgets.append(static_cast<QWidget *>(child));
    }
    return widgets;
}

// Sizes itself to the extent of its children, which is the strip's scroll range.
class StripContents : public QWidget
{
public:
    explicit StripContents(QWidget *parent) : QWidget(parent) {}

    void fit()
    {
        int right = 0;
        const auto children = childWidgets(this);
        for (QWidget *child : children) {
            if (!child->isHidden())
                right = qMax(right, child->geometry().right() + 1);
        }
        // At least as wide as the visible area, so that the strip covers all of it.
        const QWidget *view = parentWidget();
        const int w = view ? qMax(right, view->width()) : right;
        const int h = view ? view->height() : height();
        if (size() != QSize(w, h))
            resize(w, h);
    }

protected:
    void childEvent(QChildEvent *event) override
    {
        QWidget::childEvent(event);
        if (event->added() && event->child()->isWidgetType())
            event->child()->installEventFilter(this);
        if (event->added() || event->removed())
            fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            fit();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

TVexAdvScrollBox::TVexAdvScrollBox(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(new StripContents(viewport()));
    widget()->setObjectName(QStringLiteral("contents"));
    // setWidget() makes the contents paint their own background; the area's colour (or
    // the strip behind it) must show through all of the area instead.
    widget()->setAutoFillBackground(false);
}

QList<QWidget *> TVexAdvScrollBox::tiles() const
{
    return childWidgets(contents());
}

void TVexAdvScrollBox::clearTiles()
{
    const auto all = tiles();
    for (QWidget *tile : all)
        delete tile;
}

void TVexAdvScrollBox::setColor(const QColor &color)
{
    m_color = color;
    QPalette filled = viewport()->palette();
    filled.setColor(QPalette::Window, color);
    viewport()->setPalette(filled);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(color.isValid());
}

int TVexAdvScrollBox::position() const
{
    return horizontalScrollBar()->value();
}

void TVexAdvScrollBox::setPosition(int x)
{
    horizontalScrollBar()->setValue(x);
}

int TVexAdvScrollBox::maxPosition() const
{
    return horizontalScrollBar()->maximum();
}

void TVexAdvScrollBox::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    viewport()->update();
}

void TVexAdvScrollBox::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    static_cast<StripContents *>(widget())->fit();
}
