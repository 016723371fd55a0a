#pragma once

#include "model/TIdObject.h"

#include "ui/controls/TPanelTransparent.h"

class PictureBox;
class TImageListIcon;
class TileNameEdit;

// What the IR code tile and the radio tile share (160 x 218): a background, the
// name editor, a picture chosen from an icon list with an arrow on each side, and
// the "modified" flag that turns every change into one OnSave.
class PictureChoiceTile : public TPanelTransparent
{
    Q_OBJECT
public:
    QString Text() const;
    void setText(const QString &text);
    QString TextoEdit() const { return Text(); }
    void setTextoEdit(const QString &text) { setText(text); }

    TImageListIcon *ImageListIcon() const { return m_list; }
    void setImageListIcon(TImageListIcon *list);
    int ImageIndex() const { return m_index; }
    // Shows the picture at index, as the record's own.
    void setImageIndex(int index);
    // Shows the picture at index as the user's choice (the picture chooser).
    void choosePicture(int index);
    // Whether the picture shown was chosen by the user (an arrow, the chooser) rather than
    // taken from the record: only then may a save store it. A record whose picture is not
    // in the list shows the first one, which a rename must not store.
    bool pictureChosen() const { return m_chosen; }

    // Marks the tile modified and saves it at once.
    void modificaIR();
    // Raises OnSave when the tile is marked modified, then clears the mark and
    // hides the delete marker.
    void save();

    void ShowExclude();
    void HideExclude();
    void HideIcon();

    virtual TIdObject *tileData() const { return nullptr; }

    bool created = false;

    PictureBox *ImageFundo = nullptr;
    TileNameEdit *EditNome = nullptr;
    PictureBox *ImageBotaoEsquerda = nullptr;
    PictureBox *ImageBotaoDireita = nullptr;
    PictureBox *ImageIcone = nullptr;
    PictureBox *ImageBotaoExclui = nullptr;

signals:
    // The tile and the record bound to it (none on a tile without a record).
    void OnIconClick(QWidget *sender, TIdObject *data);
    void excluirClick(QWidget *sender, TIdObject *data);
    void OnSave(QWidget *sender, TIdObject *data);

protected:
    explicit PictureChoiceTile(QWidget *parent);

    // Adds the delete marker at its place in the creation order of the tile.
    void createDeleteMarker();
    // Raises one of the tile's events, of this class or of a tile made from it.
    template <class Tile>
    void fire(void (Tile::*event)(QWidget *, TIdObject *))
    {
        emit(static_cast<Tile *>(this)->*event)(this, tileData());
    }

    // Hooks for the radio tile, which shows and hides more parts with the marker
    // and saves once more on an arrow click.
    virtual void excludeShown(bool shown);
    virtual void arrowClicked() {}

private:
    void step(int delta);
    void loadPicture();
    void nameCommitted();

    TImageListIcon *m_list = nullptr;
    int m_index = 0;
    bool m_chosen = false;
    bool m_modified = false;
};
