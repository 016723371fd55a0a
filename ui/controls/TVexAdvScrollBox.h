#pragma once

#include <QScrollArea>

// The scrolling area of a strip. It has no background of its own (the strip behind
// shows through) unless a colour was given, repaints itself completely after every
// scroll step, and shows no scroll bars: it is scrolled by the strip's arrows and
// by the pages.
//
// Tiles are placed on contents(); the scroll range follows the right-most tile.
class TVexAdvScrollBox : public QScrollArea
{
    Q_OBJECT
public:
    explicit TVexAdvScrollBox(QWidget *parent = nullptr);

    // The parent of the tiles.
    QWidget *contents() const { return widget(); }
    // Tiles currently held (direct widget children of contents()).
    QList<QWidget *> tiles() const;
    int tileCount() const { return static_cast<int>(tiles().size()); }

    // Deletes every tile at once.
    void clearTiles();

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    int position() const;
    void setPosition(int x);
    // Largest position: the scroll range minus the area's width.
    int maxPosition() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor m_color;
};
