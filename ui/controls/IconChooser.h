#pragma once

#include "ui/controls/TFormDimBase.h"

class QListWidget;
class QPushButton;
class TImageListIcon;

// What the two picture choosers share: a white window with a grid of seven
// columns listing the pictures of an icon list whose files exist (each entry keeps
// its position in the list, so missing files leave gaps), and a close button.
// A click on an entry chooses that position.
class IconChooser : public TFormDimBase
{
    Q_OBJECT
public:
    // Caption of the close button (the translated "FECHAR").
    void setCloseCaption(const QString &caption);

    // Empties the grid and lists the pictures again.
    void fill();

    // Position in the icon list of every entry, in grid order.
    QList<int> entryPositions() const;
    // Chooses the entry at `row` of the grid, as a click on it does.
    void chooseEntry(int row);

    QListWidget *lstIcones = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    IconChooser(TImageListIcon *list, QSize windowSize, QRect listRect, QRect closeRect,
                QWidget *parent);

    TImageListIcon *iconList() const { return m_list; }

    // The picture shown in the entry of list position `position`.
    virtual QPixmap entryPicture(int position) const = 0;
    // Applies the choice of list position `position` to the tile and its record.
    virtual void choose(int position) = 0;

    void showEvent(QShowEvent *event) override;

private:
    void centreOnScreen();

    TImageListIcon *m_list;
};
