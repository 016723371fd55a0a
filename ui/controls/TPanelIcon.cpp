/*
 * Builds the small icon card (160 x 147). It derives from the transparent panel rather than the
 * shared picture tile, so it has no icon list, arrows or modified flag. The icon is loaded by
 * name. The verify and delete markers share the top-right corner, and the order spinner and order
 * tag start hidden. Double clicks on the background or the icon raise OnDblClick. A name commit
 * raises OnSave only when the editor reports a change. On leaving the editor, double quotes are
 * first turned into spaces.
 */
#include "ui/controls/TPanelIcon.h"

#include "ui/controls/BrandColor.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TileNameEdit.h"
#include "ui/controls/TileStyle.h"

#include <QLabel>
#include <QMetaMethod>
#include <QSpinBox>

using namespace Qt::StringLiterals;

TPanelIcon::TPanelIcon(QWidget *parent) : TPanelTransparent(parent)
{
    resize(160, 147);

    ImageFundo = new PictureBox(this);
    ImageFundo->setObjectName(u"ImageFundo"_s);
    // The background starts at x = 5, so the card's leftmost 5 pixels show whatever lies behind
    // it.
    ImageFundo->setGeometry(5, 0, 155, 147);
    ImageFundo->setCenter(true);
    ImageFundo->setStretch(true);
    ImageFundo->setPicture(ControlPictures::fixed(u"definicao/paineis/panel_pq.png"_s));

    SpinOrdem = new QSpinBox(this);
    SpinOrdem->setObjectName(u"SpinOrdem"_s);
    // The spinner stays hidden and only 5 pixels tall, so it holds a value without taking visible
    // space.
    SpinOrdem->setGeometry(115, 102, 30, 5);
    SpinOrdem->hide();

    // This editor uses the icon character set, not the one the picture tiles use.
    EditNome = new TileNameEdit(TileNameEdit::forbiddenCharactersIcon(), this);
    EditNome->setGeometry(25, 103, 115, 26);
    TileStyle::nameEditor(EditNome);

    ImageIcone = new PictureBox(this);
    ImageIcone->setObjectName(u"ImageIcone"_s);
    ImageIcone->setGeometry(49, 18, 76, 79);

    ImageBotaoValida = new PictureBox(this);
    ImageBotaoValida->setObjectName(u"ImageBotaoValida"_s);
    ImageBotaoValida->setGeometry(124, 2, 33, 33);
    ImageBotaoValida->setCenter(true);
    ImageBotaoValida->setPicture(ControlPictures::fixed(u"definicao/icones/icon_verify.png"_s));
    ImageBotaoValida->hide();

    // Created after the verify marker at the same rectangle, so the delete marker paints above it
    // when both are visible.
    ImageBotaoExclui = new PictureBox(this);
    ImageBotaoExclui->setObjectName(u"ImageBotaoExclui"_s);
    ImageBotaoExclui->setGeometry(124, 2, 33, 33);
    ImageBotaoExclui->setCenter(true);
    ImageBotaoExclui->setCursor(Qt::PointingHandCursor);
    ImageBotaoExclui->setKeyboardButton(true);
    ImageBotaoExclui->setPicture(ControlPictures::fixed(u"definicao/icones/icon_exclude.png"_s));
    ImageBotaoExclui->hide();

    LabelOrdem = new QLabel(this);
    LabelOrdem->setObjectName(u"LabelOrdem"_s);
    LabelOrdem->move(25, 10);
    TileStyle::whiteLabel(LabelOrdem, 8);
    // The card is light: the white order number sits on a small dark tag, which a
    // label without a background of its own would not paint.
    LabelOrdem->setAttribute(Qt::WA_TranslucentBackground, false);
    // Both attributes are turned off so the label paints its style-sheet background instead of
    // staying transparent.
    LabelOrdem->setAttribute(Qt::WA_NoSystemBackground, false);
    LabelOrdem->setStyleSheet(u"QLabel { color: #ffffff; background: #3a4f63;"
                              " border-radius: 3px; padding: 0 4px; }"_s);
    LabelOrdem->hide();

    connect(ImageFundo, &PictureBox::doubleClicked, this,
            [this] { fire(&TPanelIcon::OnDblClick); });
    connect(ImageIcone, &PictureBox::doubleClicked, this,
            [this] { fire(&TPanelIcon::OnDblClick); });
    connect(ImageBotaoExclui, &PictureBox::clicked, this,
            [this] { fire(&TPanelIcon::excluirClick); });
    connect(EditNome, &TileNameEdit::enterPressed, this, &TPanelIcon::nameEntered);
    connect(EditNome, &TileNameEdit::left, this, &TPanelIcon::nameLeft);
}

QString TPanelIcon::Text() const
{
    return EditNome->text();
}

void TPanelIcon::setText(const QString &text)
{
    EditNome->setText(text);
    EditNome->setCursorPosition(0);
}

// Returns the same text as Text.
QString TPanelIcon::TextoEdit() const
{
    return EditNome->text();
}

void TPanelIcon::setTextoEdit(const QString &text)
{
    setText(text);
}

void TPanelIcon::setImageName(const QString &name)
{
    // The name is stored even when loading fails; the icon then keeps its earlier picture.
    m_imageName = name;
    QPixmap picture;
    if (ControlPictures::loadIcon(name, picture))
        ImageIcone->setPicture(picture);
}

void TPanelIcon::ShowExclude()
{
    // Nothing else sits at this corner to hide, so this card has no excludeShown hook.
    ImageBotaoExclui->show();
}

void TPanelIcon::HideExclude()
{
    ImageBotaoExclui->hide();
}

void TPanelIcon::ShowVerify()
{
    ImageBotaoValida->show();
}

void TPanelIcon::HideIcon()
{
    ImageBotaoExclui->hide();
    // Hides both markers, whichever of them is showing.
    ImageBotaoValida->hide();
}

void TPanelIcon::SetColor(const QString &sistema)
{
    // A software type without a colour leaves the current colour unchanged.
    if (const auto color = colorForSoftwareType(sistema))
        setColor(*color);
}

void TPanelIcon::fire(void (TPanelIcon::*event)(QWidget *, TIdObject *))
{
    // Only signals of this class can be passed in; each carries the card and its record.
    emit(this->*event)(this, tileData());
}

void TPanelIcon::nameEntered()
{
    // Unlike leaving the editor, pressing enter saves the name with its quotes as typed and raises
    // OnSave even when nothing listens to it.
    if (EditNome->changed())
        fire(&TPanelIcon::OnSave);
}

void TPanelIcon::nameLeft()
{
    // Without a receiver of the save the name is left as typed.
    if (!EditNome->changed() || !isSignalConnected(QMetaMethod::fromSignal(&TPanelIcon::OnSave)))
        return;
    QString text = EditNome->text();
    // Each double quote becomes a space, so Sala "A" becomes Sala  A followed by a trailing space.
    text.replace(QLatin1Char('"'), QLatin1Char(' '));
    EditNome->setText(text);
    fire(&TPanelIcon::OnSave);
}
