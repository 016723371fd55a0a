#pragma once

#include "ui/controls/IconChooser.h"

class TPanelIR;

// Picture chooser of an IR code tile, over the main window's general icon list.
// Choosing a picture stores its icon id in the tile's IR code record (when the tile
// has one), shows it on the tile and saves the tile.
class TfrmSelectIcon : public IconChooser
{
    Q_OBJECT
public:
    TfrmSelectIcon(TImageListIcon *imageList, TPanelIR *tile, QWidget *parent = nullptr);

protected:
    QPixmap entryPicture(int position) const override;
    void choose(int position) override;
    void showEvent(QShowEvent *event) override;

private:
    TPanelIR *m_tile;
};
