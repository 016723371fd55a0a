#pragma once

#include <QWidget>

// A container that paints nothing of its own, so that its parent shows through.
// Base of the strip and of the tiles.
class TPanelTransparent : public QWidget
{
    Q_OBJECT
public:
    explicit TPanelTransparent(QWidget *parent = nullptr);

    // The colour given to the panel; an invalid colour when none was given.
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

private:
    QColor m_color;
};
