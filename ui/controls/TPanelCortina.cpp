/*
 * Builds the radio tile on top of the shared picture tile. The delete marker, the pair-again
 * arrows and a "+" label share the top-right corner, beside a channel label and command buttons
 * that depend on the equipment type. Types 0 and 1 give curtain buttons with a visible stop
 * button. Types 32, 33, 34 and 64 give light buttons with the stop button hidden. Any other type
 * gives empty, hidden buttons. A click on the arrows or on "+" raises OnAdicionarOutroMVXClick.
 * Showing the delete marker hides both of these, and HideExclude shows them again.
 */
#include "ui/controls/TPanelCortina.h"

#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TileStyle.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

enum class CommandKind { None, Curtain, Light };

// Maps an equipment type to the button set built for it; unlisted types get None.
CommandKind commandKind(int tipo)
{
    switch (tipo) {
    case 0:
    case 1:
        return CommandKind::Curtain;
    case 32:
    case 33:
    case 34:
    case 64:
        return CommandKind::Light;
    default:
        return CommandKind::None;
    }
}

} // namespace

TPanelCortina::TPanelCortina(QWidget *parent) : PictureChoiceTile(parent)
{
    // Created before the arrows so that the arrows, placed at the same rectangle afterwards, paint
    // above the marker.
    createDeleteMarker();

    ImageSetasEndereco = new PictureBox(this);
    ImageSetasEndereco->setObjectName(u"ImageSetasEndereco"_s);
    ImageSetasEndereco->setGeometry(122, 2, 33, 33);
    ImageSetasEndereco->setCursor(Qt::PointingHandCursor);
    ImageSetasEndereco->setKeyboardButton(true);
    ImageSetasEndereco->setPicture(ControlPictures::fixed(u"definicao/icones/arrows.png"_s));

    lbMais = new QLabel(u"+"_s, this);
    lbMais->setObjectName(u"lbMais"_s);
    // Centred where an 11 x 11 label would be, tall enough for the font's line.
    lbMais->setGeometry(134, 9, 11, 15);
    TileStyle::whiteLabel(lbMais, 9);
    lbMais->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so this tile's eventFilter catches the mouse release on it
    // instead.
    lbMais->installEventFilter(this);

    // The label keeps its place and grows with two-digit channel numbers.
    LabelSetasEndereco = new QLabel(u"10"_s, this);
    LabelSetasEndereco->setObjectName(u"LabelSetasEndereco"_s);
    LabelSetasEndereco->setGeometry(19, 9, 11, 11);
    TileStyle::whiteLabel(LabelSetasEndereco, 9);
    LabelSetasEndereco->setMinimumSize(11, 11);
    // adjustSize keeps the top-left corner at 19, 9 and sizes the label to its text, never below
    // 11 x 11.
    LabelSetasEndereco->adjustSize();

    connect(ImageBotaoExclui, &PictureBox::clicked, this,
            [this] { fire(&PictureChoiceTile::excluirClick); });
    connect(ImageSetasEndereco, &PictureBox::clicked, this,
            [this] { fire(&TPanelCortina::OnAdicionarOutroMVXClick); });
}

int TPanelCortina::Endereco() const
{
    // Text that is not a number converts to 0.
    return LabelSetasEndereco->text().toInt();
}

void TPanelCortina::setEndereco(int value)
{
    LabelSetasEndereco->setText(QString::number(value));
    // Resizes the label for the new digit count, for example from "5" to "12".
    LabelSetasEndereco->adjustSize();
    LabelSetasEndereco->update();
}

void TPanelCortina::removeCommandButtons()
{
    // Deleting a null pointer does nothing, so the first call works before any buttons exist.
    delete ImageBotaoAbre;
    delete ImageBotaoBanco;
    delete ImageBotaoFecha;
    ImageBotaoAbre = ImageBotaoBanco = ImageBotaoFecha = nullptr;
}

void TPanelCortina::setTipoEquipamentoMVX(int tipo)
{
    m_tipo = tipo;
    // Setting the type again replaces the buttons instead of stacking new ones.
    removeCommandButtons();

    ImageBotaoAbre = new PictureBox(this);
    ImageBotaoAbre->setObjectName(u"ImageBotaoAbre"_s);
    ImageBotaoFecha = new PictureBox(this);
    ImageBotaoFecha->setObjectName(u"ImageBotaoFecha"_s);
    ImageBotaoBanco = new PictureBox(this);
    ImageBotaoBanco->setObjectName(u"ImageBotaoBanco"_s);
    // All three buttons are created for every type, so the three pointers are valid after this
    // call and the connects below always have an object.
    for (PictureBox *button : {ImageBotaoAbre, ImageBotaoFecha, ImageBotaoBanco}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setKeyboardButton(true);
    }

    const CommandKind kind = commandKind(tipo);
    if (kind != CommandKind::None) {
        const bool curtain = kind == CommandKind::Curtain;
        const QString prefix =
            curtain ? u"definicao/botoes/curtain"_s : u"definicao/botoes/light"_s;
        // Curtain and light buttons sit at slightly different x positions: 13 and 115 for
        // curtains, 20 and 110 for lights.
        ImageBotaoAbre->setGeometry(curtain ? 13 : 20, 142, 31, 58);
        ImageBotaoAbre->setCenter(true);
        // Only curtain pictures keep their aspect ratio; light pictures fill the box centred.
        ImageBotaoAbre->setProportional(curtain);
        ImageBotaoAbre->setPicture(ControlPictures::fixed(prefix + u"_left_off.png"_s));

        ImageBotaoFecha->setGeometry(curtain ? 115 : 110, 142, 32, 58);
        ImageBotaoFecha->setCenter(true);
        ImageBotaoFecha->setProportional(curtain);
        ImageBotaoFecha->setPicture(ControlPictures::fixed(prefix + u"_right_off.png"_s));

        ImageBotaoBanco->setGeometry(51, 146, 61, 48);
        ImageBotaoBanco->setProportional(true);
        ImageBotaoBanco->setPicture(
            ControlPictures::fixed(u"definicao/botoes/curtain_stop_off.png"_s));
        // The stop button exists for lights too, but it is shown only for curtains.
        ImageBotaoBanco->setVisible(curtain);
        ImageBotaoAbre->show();
        ImageBotaoFecha->show();
    } else {
        // Unknown equipment: the buttons exist without pictures and take no room.
        for (PictureBox *button : {ImageBotaoAbre, ImageBotaoFecha, ImageBotaoBanco}) {
            // A zero rectangle means the hidden buttons take no space and cannot be hit.
            button->setGeometry(0, 0, 0, 0);
            button->hide();
        }
    }

    // These connections belong to the new buttons. The connections of the deleted buttons went
    // away with them, so clicks are never doubled.
    connect(ImageBotaoAbre, &PictureBox::clicked, this,
            [this] { fire(&TPanelCortina::OnAbrirButtonClick); });
    connect(ImageBotaoBanco, &PictureBox::clicked, this,
            [this] { fire(&TPanelCortina::OnPararButtonClick); });
    connect(ImageBotaoFecha, &PictureBox::clicked, this,
            [this] { fire(&TPanelCortina::OnFecharButtonClick); });
}

void TPanelCortina::excludeShown(bool shown)
{
    // The arrows and "+" share the marker's corner, so they give way while the marker is shown.
    ImageSetasEndereco->setVisible(!shown);
    lbMais->setVisible(!shown);
}

void TPanelCortina::arrowClicked()
{
    // This OnSave comes before the one raised by modificaIR, so an arrow click on this tile saves
    // twice.
    fire(&PictureChoiceTile::OnSave);
}

bool TPanelCortina::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release of the left button counts as a click on "+".
    if (watched == lbMais && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        fire(&TPanelCortina::OnAdicionarOutroMVXClick);
        // Returning true consumes the event so the label does not handle it too.
        return true;
    }
    // Every other event goes to the base handling.
    return PictureChoiceTile::eventFilter(watched, event);
}
