/*
 * Binds the icon chooser to a radio tile. Entries are loaded from the icon files the list names. A
 * choice updates the channel record and the tile, then closes the dialog. The entries are refilled
 * on showing and again whenever the dialog becomes active.
 */
#include "ui/controls/TfrmSelectIconCortina.h"

#include "model/EstruturaDeDados.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/TPanelCortina.h"

#include <QEvent>

TfrmSelectIconCortina::TfrmSelectIconCortina(TImageListIcon *imageListIcon, TPanelCortina *tile,
                                             QWidget *parent)
    : IconChooser(imageListIcon, QSize(512, 340), QRect(16, 21, 473, 295), QRect(418, 320, 71, 17),
                  parent),
      m_tile(tile)
{
    setObjectName(QStringLiteral("frmSelectIconCortina"));
}

QPixmap TfrmSelectIconCortina::entryPicture(int position) const
{
    // An entry whose file does not exist yields a null pixmap.
    return QPixmap(
        ControlPictures::path(QStringLiteral("icones/") + iconList()->item(position).arquivo));
}

void TfrmSelectIconCortina::choose(int position)
{
    if (m_tile) {
        auto *carga = dynamic_cast<TCargas *>(m_tile->tileData());
        if (carga)
            carga->icones_id = iconList()->item(position).id;
        m_tile->choosePicture(position);
        m_tile->modificaIR();
        // The flag is set after modificaIR and before save() runs.
        if (carga)
            carga->modificado = true;
        m_tile->save();
    }
    accept();
}

void TfrmSelectIconCortina::showEvent(QShowEvent *event)
{
    fill();
    IconChooser::showEvent(event);
}

void TfrmSelectIconCortina::changeEvent(QEvent *event)
{
    IconChooser::changeEvent(event);
    // Becoming the active window again, after another one was in front, reloads the pictures from
    // disk.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        fill();
}
