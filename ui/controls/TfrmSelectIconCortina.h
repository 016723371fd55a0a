#pragma once

#include "ui/controls/IconChooser.h"

class TPanelCortina;

// Picture chooser of a radio tile, over the tile's own icon list. Choosing a
// picture stores its icon id in the tile's channel record (when the tile has one),
// shows it on the tile and saves the tile.
class TfrmSelectIconCortina : public IconChooser
{
    Q_OBJECT
public:
    TfrmSelectIconCortina(TImageListIcon *imageListIcon, TPanelCortina *tile,
                          QWidget *parent = nullptr);

protected:
    QPixmap entryPicture(int position) const override;
    void choose(int position) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TPanelCortina *m_tile;
};
