#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps widgets laid out at fixed design places where they belong when their parent grows
// past its design size: following the parent's right edge, spanning its width, or centred
// in it. Widgets keep the place they had when added; the parents are re-read on every
// resize of the root, in the order the widgets were added, so a parent added before its
// children has its new size when they are placed.
class ContentAnchors : public QObject
{
    Q_OBJECT
public:
    enum class Anchor {
        Right,  // keeps its distance to the parent's right edge
        Span,   // keeps its distances to both side edges, so grows with the parent's width
        Centre, // keeps its place relative to the parent's centre, in both directions
    };

    // Watches `root`'s resizes; `root` takes ownership of the anchors.
    explicit ContentAnchors(QWidget *root);

    // `widget`'s current geometry is its design place within a parent of `parentDesign` size.
    void add(QWidget *widget, Anchor anchor, QSize parentDesign);

    // Places every widget for its parent's current size.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QWidget *widget;
        Anchor anchor;
        QRect design;
        QSize parentDesign;
    };
    QWidget *m_root;
    QList<Entry> m_entries;
};
