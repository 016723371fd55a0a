/*
 * Builds the tile that the IR and radio tiles share, and carries a user change through to an
 * OnSave. An arrow click moves the index through the icon list, marks the picture as chosen and
 * reloads it. It then runs the arrowClicked hook and modificaIR, which sets the modified flag and
 * calls save. save raises OnSave only while that flag is set, then clears it and hides the delete
 * marker. ImageBotaoExclui exists only after createDeleteMarker, and save, ShowExclude,
 * HideExclude and HideIcon use it without a check, so a subclass must call createDeleteMarker in
 * its constructor.
 */
#include "ui/controls/PictureChoiceTile.h"

#include "ui/TImageListIcon.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TileNameEdit.h"
#include "ui/controls/TileStyle.h"

using namespace Qt::StringLiterals;

PictureChoiceTile::PictureChoiceTile(QWidget *parent) : TPanelTransparent(parent)
{
    setGeometry(25, 10, 160, 218);

    ImageFundo = new PictureBox(this);
    ImageFundo->setObjectName(u"ImageFundo"_s);
    ImageFundo->setGeometry(0, 0, 160, 218);
    ImageFundo->setCenter(true);
    ImageFundo->setStretch(true);
    ImageFundo->setPicture(ControlPictures::fixed(u"definicao/paineis/panel_gr.png"_s));

    EditNome = new TileNameEdit(TileNameEdit::forbiddenCharacters(), this);
    EditNome->setGeometry(22, 111, 117, 26);
    TileStyle::nameEditor(EditNome);

    ImageBotaoEsquerda = new PictureBox(this);
    ImageBotaoEsquerda->setObjectName(u"ImageBotaoEsquerda"_s);
    ImageBotaoEsquerda->setGeometry(25, 24, 22, 65);
    ImageBotaoEsquerda->setCenter(true);
    ImageBotaoEsquerda->setProportional(true);
    ImageBotaoEsquerda->setCursor(Qt::PointingHandCursor);
    ImageBotaoEsquerda->setKeyboardButton(true);
    ImageBotaoEsquerda->setPicture(
        ControlPictures::fixed(u"definicao/botoes/btn_pq_left_active.png"_s));

    ImageBotaoDireita = new PictureBox(this);
    ImageBotaoDireita->setObjectName(u"ImageBotaoDireita"_s);
    ImageBotaoDireita->setGeometry(113, 24, 24, 65);
    ImageBotaoDireita->setCenter(true);
    ImageBotaoDireita->setProportional(true);
    ImageBotaoDireita->setCursor(Qt::PointingHandCursor);
    ImageBotaoDireita->setKeyboardButton(true);
    ImageBotaoDireita->setPicture(
        ControlPictures::fixed(u"definicao/botoes/btn_pq_right_active.png"_s));

    ImageIcone = new PictureBox(this);
    ImageIcone->setObjectName(u"ImageIcone"_s);
    ImageIcone->setGeometry(48, 24, 64, 67);
    ImageIcone->setProportional(true);

    // Each arrow moves one picture. At either end the index is clamped but the click still saves:
    // with 5 pictures at index 0, a left click gives qBound(0, -1, 4) = 0 and still raises OnSave.
    connect(ImageBotaoEsquerda, &PictureBox::clicked, this, [this] { step(-1); });
    connect(ImageBotaoDireita, &PictureBox::clicked, this, [this] { step(1); });
    // OnIconClick goes out first, so its handlers run before the save that follows.
    connect(ImageIcone, &PictureBox::doubleClicked, this, [this] {
        fire(&PictureChoiceTile::OnIconClick);
        modificaIR();
    });
    // Pressing enter and leaving the editor both end in nameCommitted, which acts only when the
    // editor reports a change.
    connect(EditNome, &TileNameEdit::enterPressed, this, &PictureChoiceTile::nameCommitted);
    connect(EditNome, &TileNameEdit::left, this, &PictureChoiceTile::nameCommitted);
}

void PictureChoiceTile::createDeleteMarker()
{
    // Siblings created later paint above earlier ones. Where a subclass calls this in its
    // constructor therefore decides what covers the marker at this top-right rectangle.
    ImageBotaoExclui = new PictureBox(this);
    ImageBotaoExclui->setObjectName(u"ImageBotaoExclui"_s);
    ImageBotaoExclui->setGeometry(122, 2, 33, 33);
    ImageBotaoExclui->setCenter(true);
    ImageBotaoExclui->setCursor(Qt::PointingHandCursor);
    ImageBotaoExclui->setKeyboardButton(true);
    ImageBotaoExclui->setPicture(ControlPictures::fixed(u"definicao/icones/icon_exclude.png"_s));
    ImageBotaoExclui->hide();
}

QString PictureChoiceTile::Text() const
{
    return EditNome->text();
}

void PictureChoiceTile::setText(const QString &text)
{
    EditNome->setText(text);
    // Puts the cursor at the start, so a name longer than the editor shows its beginning rather
    // than its end.
    EditNome->setCursorPosition(0);
}

void PictureChoiceTile::setImageListIcon(TImageListIcon *list)
{
    m_list = list;
    loadPicture();
}

void PictureChoiceTile::setImageIndex(int index)
{
    m_index = index;
    loadPicture();
}

void PictureChoiceTile::choosePicture(int index)
{
    // Only this path and the arrows set the chosen flag. setImageIndex alone leaves it as it was,
    // so a picture loaded from the record is never marked as chosen.
    m_chosen = true;
    setImageIndex(index);
}

void PictureChoiceTile::loadPicture()
{
    // With no list, an empty list or an index outside 0..count-1, the icon keeps whatever picture
    // it had; for example, index 7 on a list of 5.
    if (!m_list || m_list->isEmpty() || m_index < 0 || m_index >= m_list->count())
        return;
    QPixmap picture;
    // If the named icon fails to load, the previous picture stays on screen.
    if (ControlPictures::loadIcon(m_list->item(m_index).name, picture))
        ImageIcone->setPicture(picture);
}

void PictureChoiceTile::step(int delta)
{
    if (!m_list || m_list->isEmpty())
        return;
    // Clamped to the list's range, so the index stays valid; with 3 pictures at index 2, step(1)
    // keeps 2.
    m_index = qBound(0, m_index + delta, m_list->count() - 1);
    m_chosen = true;
    loadPicture();
    // The hook runs before modificaIR. TPanelCortina's override raises OnSave here, so an arrow
    // click on that tile raises OnSave twice.
    arrowClicked();
    modificaIR();
}

void PictureChoiceTile::modificaIR()
{
    m_modified = true;
    // The save happens at once, so the flag is set only for the length of this call.
    save();
}

void PictureChoiceTile::save()
{
    // Without a preceding modificaIR the flag is clear and save does nothing.
    if (!m_modified)
        return;
    fire(&PictureChoiceTile::OnSave);
    m_modified = false;
    HideIcon();
}

void PictureChoiceTile::ShowExclude()
{
    ImageBotaoExclui->show();
    // The hook runs after the marker is shown, so a subclass can hide the parts it shares that
    // place with.
    excludeShown(true);
}

void PictureChoiceTile::HideExclude()
{
    ImageBotaoExclui->hide();
    excludeShown(false);
}

void PictureChoiceTile::HideIcon()
{
    // Unlike HideExclude, this does not call excludeShown, so parts a subclass hid together with
    // the marker stay hidden.
    ImageBotaoExclui->hide();
}

// The base tile has nothing else at the marker's place.
void PictureChoiceTile::excludeShown(bool) {}

void PictureChoiceTile::nameCommitted()
{
    if (!EditNome->changed())
        return;
    // This OnSave is raised directly, and modificaIR then raises another, so a changed name
    // produces two OnSave signals.
    fire(&PictureChoiceTile::OnSave);
    modificaIR();
}
