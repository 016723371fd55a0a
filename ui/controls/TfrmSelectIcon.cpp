/*
 * Binds the general icon chooser to one IR code tile. Entries show the pictures already stored in
 * the list. A choice updates the record and the tile, then closes the dialog.
 */
#include "ui/controls/TfrmSelectIcon.h"

#include "model/EstruturaDeDados.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/TPanelIR.h"

TfrmSelectIcon::TfrmSelectIcon(TImageListIcon *imageList, TPanelIR *tile, QWidget *parent)
    : IconChooser(imageList, QSize(523, 343), QRect(24, 24, 466, 295), QRect(419, 322, 71, 17),
                  parent),
      m_tile(tile)
{
    setObjectName(QStringLiteral("frmSelectIcon"));
}

QPixmap TfrmSelectIcon::entryPicture(int position) const
{
    return iconList()->item(position).pngimage;
}

void TfrmSelectIcon::choose(int position)
{
    // With no tile the dialog only closes; a tile whose record is not an IR code still gets the
    // new picture.
    if (m_tile) {
        if (auto *ir = dynamic_cast<Tiavsirs *>(m_tile->tileData())) {
            ir->icones_id = iconList()->item(position).id;
            ir->modificado = true;
        }
        m_tile->choosePicture(position);
        m_tile->modificaIR();
    }
    accept();
}

void TfrmSelectIcon::showEvent(QShowEvent *event)
{
    // Refills on every show, so the list's current contents are offered.
    fill();
    IconChooser::showEvent(event);
}
