/*
 * Adds the learn and database buttons at the same place under the name, with learn hidden, and
 * creates the delete marker after them so it paints above. Both buttons save the tile before
 * raising their own signal. A delete click raises excluirClick and discards any exception thrown
 * by its handlers.
 */
#include "ui/controls/TPanelIR.h"

#include "ui/controls/PictureBox.h"
#include "ui/controls/TileStyle.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TPanelIR::TPanelIR(QWidget *parent) : PictureChoiceTile(parent)
{
    ImageBotaoAprender = new QPushButton(u"APRENDER"_s, this);
    ImageBotaoAprender->setObjectName(u"ImageBotaoAprender"_s);
    ImageBotaoAprender->setGeometry(22, 142, 118, 29);
    TileStyle::commandButton(ImageBotaoAprender);
    ImageBotaoAprender->hide();

    ImageBotaoBanco = new QPushButton(u"BANCO DE DADOS"_s, this);
    ImageBotaoBanco->setObjectName(u"ImageBotaoBanco"_s);
    // At 58 pixels, twice the learn button's height, it covers the learn button's whole area.
    ImageBotaoBanco->setGeometry(22, 142, 118, 58);
    TileStyle::commandButton(ImageBotaoBanco);

    createDeleteMarker();

    connect(ImageBotaoAprender, &QPushButton::clicked, this, [this] {
        modificaIR();
        fire(&TPanelIR::OnLearnButtonClick);
    });
    connect(ImageBotaoBanco, &QPushButton::clicked, this, [this] {
        modificaIR();
        fire(&TPanelIR::OnDBButtonClick);
    });
    connect(ImageBotaoExclui, &PictureBox::clicked, this, [this] {
        // The page's delete handler may fail; the tile stays usable either way.
        try {
            fire(&PictureChoiceTile::excluirClick);
        } catch (...) {
        }
    });
}
