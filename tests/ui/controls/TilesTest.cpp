/*
 * Tests of the picture tiles: the fixture writes the radio tile's button pictures in known colours
 * and sizes, and iconList builds lists of coloured icons. Each test clicks parts of a tile with
 * UserInput or QAbstractButton::click, then checks the signals raised, which markers are hidden,
 * and the picture shown by comparing centre colours.
 */
#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCortina.h"
#include "ui/controls/TPanelIR.h"
#include "ui/controls/TPanelIcon.h"

#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace {

class TilesTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Curtain buttons are red and light buttons green, with a blue stop button, so the radio
        // test can tell by colour which set a type loaded.
        writePicture(QStringLiteral("definicao/botoes/curtain_left_off.png"), Qt::red, 31, 58);
        writePicture(QStringLiteral("definicao/botoes/curtain_right_off.png"), Qt::red, 32, 58);
        writePicture(QStringLiteral("definicao/botoes/curtain_stop_off.png"), Qt::blue, 61, 48);
        writePicture(QStringLiteral("definicao/botoes/light_left_off.png"), Qt::green, 31, 58);
        writePicture(QStringLiteral("definicao/botoes/light_right_off.png"), Qt::green, 32, 58);
    }
};

TEST_F(TilesTest, TileArrowsStopAtBothEndsAndSaveEachClick)
{
    // Items get ids 100, 101 and 102 and three distinct colours.
    TImageListIcon list =
        iconList({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
    struct Case
    {
        std::unique_ptr<PictureChoiceTile> tile;
        int savesPerClick; // the radio tile saves before marking itself modified
    };
    // Both tile kinds are driven through their common PictureChoiceTile base.
    Case cases[] = {{std::make_unique<TPanelIR>(), 1}, {std::make_unique<TPanelCortina>(), 2}};
    for (Case &c : cases) {
        PictureChoiceTile &tile = *c.tile;
        int saves = 0;
        QObject::connect(&tile, &PictureChoiceTile::OnSave,
                         [&](QWidget *, TIdObject *) { ++saves; });

        UserInput::click(tile.ImageBotaoDireita); // no list yet: nothing happens
        EXPECT_EQ(saves, 0);

        tile.setImageListIcon(&list);
        tile.ShowExclude();
        // Left at the start leaves index 0 but still counts as a save, and the test expects it to
        // hide the delete marker.
        UserInput::click(tile.ImageBotaoEsquerda);
        EXPECT_EQ(tile.ImageIndex(), 0);
        EXPECT_EQ(saves, c.savesPerClick);
        EXPECT_TRUE(tile.ImageBotaoExclui->isHidden()) << "saving hides the delete marker";

        // Four right clicks over three pictures go 1, 2, 2, 2: the index stops at the end, yet
        // each of the five clicks saves.
        for (int i = 0; i < 4; ++i)
            UserInput::click(tile.ImageBotaoDireita);
        EXPECT_EQ(tile.ImageIndex(), 2);
        // The shown picture's colour must match the third item's, c.png.
        EXPECT_EQ(centreColour(tile.ImageIcone->picture()), centreColour(list.item(2).pngimage));
        EXPECT_EQ(saves, 5 * c.savesPerClick);
    }
}

TEST_F(TilesTest, PictureOfAMissingFileKeepsThePreviousOne)
{
    // The second item has no file, so its pngimage stays null.
    TImageListIcon list = iconList({QStringLiteral("a.png"), QStringLiteral("-gone.png")});
    TPanelIR tile;
    tile.setImageListIcon(&list);
    const QColor first = centreColour(tile.ImageIcone->picture());
    tile.setImageIndex(1);
    EXPECT_EQ(centreColour(tile.ImageIcone->picture()), first);
    // Index 7 lies past both items; the picture must not change.
    tile.setImageIndex(7); // past the list
    EXPECT_EQ(centreColour(tile.ImageIcone->picture()), first);

    // TPanelIcon loads by file name from the icons folder; the missing gone.png must leave a.png's
    // picture in place.
    TPanelIcon icon;
    icon.setImageName(QStringLiteral("a.png"));
    icon.setImageName(QStringLiteral("gone.png"));
    EXPECT_EQ(centreColour(icon.ImageIcone->picture()), first);
}

TEST_F(TilesTest, RadioTileCommandButtonsFollowTheEquipmentType)
{
    struct Case
    {
        int tipo;
        QColor openClose; // invalid: no picture
        bool stopShown;
    };
    // Types 0 and 1 expect the red curtain buttons with stop, 32, 33, 34 and 64 the green light
    // buttons without stop, and 2 no pictures at all.
    const Case cases[] = {{0, Qt::red, true},     {1, Qt::red, true},     {32, Qt::green, false},
                          {33, Qt::green, false}, {34, Qt::green, false}, {64, Qt::green, false},
                          {2, QColor(), false}};
    for (const Case &c : cases) {
        TPanelCortina tile;
        tile.setTipoEquipamentoMVX(c.tipo);
        if (c.openClose.isValid()) {
            EXPECT_EQ(centreColour(tile.ImageBotaoAbre->picture()), c.openClose) << c.tipo;
            EXPECT_EQ(centreColour(tile.ImageBotaoFecha->picture()), c.openClose) << c.tipo;
        } else {
            EXPECT_TRUE(tile.ImageBotaoAbre->picture().isNull()) << c.tipo;
            EXPECT_TRUE(tile.ImageBotaoFecha->picture().isNull()) << c.tipo;
            EXPECT_TRUE(tile.ImageBotaoBanco->picture().isNull()) << c.tipo;
        }
        // isHidden is used because the tile is never shown, so isVisible would be false for every
        // button.
        EXPECT_EQ(!tile.ImageBotaoBanco->isHidden(), c.stopShown) << c.tipo;
    }
    // Setting the type again replaces the buttons.
    TPanelCortina tile;
    tile.setTipoEquipamentoMVX(1);
    tile.setTipoEquipamentoMVX(64);
    // Exactly one open button after the second call means the earlier buttons were removed, not
    // stacked.
    EXPECT_EQ(tile.findChildren<PictureBox *>(QStringLiteral("ImageBotaoAbre")).size(), 1);
}

TEST_F(TilesTest, RadioTileBadgeChannelAndButtonEvents)
{
    TPanelCortina tile;
    tile.setTipoEquipamentoMVX(1);
    QStringList raised;
    // Each handler appends its own name; raised is captured by reference, so it must outlive the
    // tile's signals, which it does here.
    auto record = [&raised](const char *name) {
        return [&raised, name](QWidget *, TIdObject *) { raised << QString::fromLatin1(name); };
    };
    QObject::connect(&tile, &TPanelCortina::OnAbrirButtonClick, record("open"));
    QObject::connect(&tile, &TPanelCortina::OnPararButtonClick, record("stop"));
    QObject::connect(&tile, &TPanelCortina::OnFecharButtonClick, record("close"));
    QObject::connect(&tile, &TPanelCortina::OnAdicionarOutroMVXClick, record("again"));
    QObject::connect(&tile, &PictureChoiceTile::OnIconClick, record("icon"));
    QObject::connect(&tile, &PictureChoiceTile::OnSave, record("save"));
    QObject::connect(&tile, &PictureChoiceTile::excluirClick, record("delete"));

    UserInput::click(tile.ImageBotaoAbre);
    UserInput::click(tile.ImageBotaoBanco);
    UserInput::click(tile.ImageBotaoFecha);
    UserInput::click(tile.ImageSetasEndereco);
    // Both the channel arrows and lbMais raise the same "again" event.
    UserInput::click(tile.lbMais, {2, 2});
    UserInput::doubleClick(tile.ImageIcone);
    tile.ShowExclude();
    UserInput::click(tile.ImageBotaoExclui);
    EXPECT_EQ(raised.join(QLatin1Char(',')),
              QStringLiteral("open,stop,close,again,again,icon,save,delete"));

    // The delete marker takes the place of the channel arrows and lbMais; HideExclude brings them
    // back.
    EXPECT_TRUE(tile.ImageSetasEndereco->isHidden());
    EXPECT_TRUE(tile.lbMais->isHidden());
    tile.HideExclude();
    EXPECT_FALSE(tile.ImageSetasEndereco->isHidden());
    EXPECT_FALSE(tile.lbMais->isHidden());

    // A new radio tile starts on channel 10.
    EXPECT_EQ(tile.Endereco(), 10);
    tile.setEndereco(7);
    EXPECT_EQ(tile.LabelSetasEndereco->text(), QStringLiteral("7"));
    EXPECT_EQ(tile.Endereco(), 7);
}

TEST_F(TilesTest, IrTileButtonsSaveBeforeTheirEventAndDeleteErrorsAreDropped)
{
    TPanelIR tile;
    QStringList raised;
    QObject::connect(&tile, &PictureChoiceTile::OnSave,
                     [&](QWidget *, TIdObject *) { raised << QStringLiteral("save"); });
    QObject::connect(&tile, &TPanelIR::OnLearnButtonClick,
                     [&](QWidget *, TIdObject *) { raised << QStringLiteral("learn"); });
    QObject::connect(&tile, &TPanelIR::OnDBButtonClick,
                     [&](QWidget *, TIdObject *) { raised << QStringLiteral("db"); });
    QObject::connect(&tile, &PictureChoiceTile::OnIconClick,
                     [&](QWidget *, TIdObject *) { raised << QStringLiteral("icon"); });
    QObject::connect(&tile, &PictureChoiceTile::excluirClick,
                     [](QWidget *, TIdObject *) { throw std::runtime_error("refused"); });

    // click() emits the button's signal without mouse events.
    tile.ImageBotaoAprender->click();
    tile.ImageBotaoBanco->click();
    UserInput::doubleClick(tile.ImageIcone);
    // Learn and DB each follow a save; the double-click raises icon and then save.
    EXPECT_EQ(raised.join(QLatin1Char(',')), QStringLiteral("save,learn,save,db,icon,save"));

    tile.ShowExclude();
    EXPECT_NO_THROW(UserInput::click(tile.ImageBotaoExclui));
    // After the refused delete, the test expects the learn button hidden and the DB button shown.
    EXPECT_TRUE(tile.ImageBotaoAprender->isHidden());
    EXPECT_FALSE(tile.ImageBotaoBanco->isHidden());
}

TEST_F(TilesTest, IconTileMarkersAndOpenEvents)
{
    TPanelIcon tile;
    int opened = 0;
    int deleted = 0;
    QObject::connect(&tile, &TPanelIcon::OnDblClick, [&](QWidget *, TIdObject *) { ++opened; });
    QObject::connect(&tile, &TPanelIcon::excluirClick, [&](QWidget *, TIdObject *) { ++deleted; });
    // Double-clicking either the background or the icon opens the tile.
    UserInput::doubleClick(tile.ImageFundo);
    UserInput::doubleClick(tile.ImageIcone);
    EXPECT_EQ(opened, 2);

    EXPECT_TRUE(tile.ImageBotaoExclui->isHidden());
    EXPECT_TRUE(tile.ImageBotaoValida->isHidden());
    tile.ShowVerify();
    tile.ShowExclude();
    UserInput::click(tile.ImageBotaoExclui);
    EXPECT_EQ(deleted, 1);
    // HideIcon hides both markers, whatever was shown before.
    tile.HideIcon();
    EXPECT_TRUE(tile.ImageBotaoExclui->isHidden());
    EXPECT_TRUE(tile.ImageBotaoValida->isHidden());
}

} // namespace
