/*
 * Tests the icon chooser dialogs TfrmSelectIcon and TfrmSelectIconCortina over one shared
 * TImageListIcon. The tile subclasses override tileData to hand the dialog a record that the test
 * owns. Choosing an entry writes the icon id into that record, marks it modified, sets the tile's
 * image index, emits OnSave and accepts the dialog; closing or choosing outside the list changes
 * nothing.
 */
#include "model/EstruturaDeDados.h"
#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/TPanelCortina.h"
#include "ui/controls/TPanelIR.h"
#include "ui/controls/TfrmSelectIcon.h"
#include "ui/controls/TfrmSelectIconCortina.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Tiles bound to a record, as the pages make them.
class BoundIrTile : public TPanelIR
{
public:
    // A non-owning pointer to a record on the test's stack; it stays null unless the test sets it.
    Tiavsirs *record = nullptr;
    TIdObject *tileData() const override { return record; }
};

class BoundRadioTile : public TPanelCortina
{
public:
    TCargas *record = nullptr;
    TIdObject *tileData() const override { return record; }
};

class ChooserTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Positions 0 and 2 have no file: the entries are 1, 3 and 4.
        list = iconList({QStringLiteral("-tv.png"), QStringLiteral("lamp.png"),
                         QStringLiteral("-fan.png"), QStringLiteral("plug.png"),
                         QStringLiteral("blind.png")},
                        600);
    }
    TImageListIcon list;
};

TEST_F(ChooserTest, IrChooserListsExistingFilesAndStoresTheChosenIconId)
{
    Tiavsirs ir;
    ir.icones_id = 411;
    BoundIrTile tile;
    tile.record = &ir;
    tile.setImageListIcon(&list);
    int saves = 0;
    QObject::connect(&tile, &PictureChoiceTile::OnSave, [&](QWidget *, TIdObject *data) {
        EXPECT_EQ(data, &ir);
        ++saves;
    });

    TfrmSelectIcon chooser(&list, &tile);
    chooser.show();
    EXPECT_EQ(chooser.entryPositions(), QList<int>({1, 3, 4}));
    EXPECT_EQ(chooser.lstIcones->count(), 3);

    // chooseEntry counts only listed entries: entry 1 is position 3, which gives id 603 and image
    // index 3.
    chooser.chooseEntry(1);
    EXPECT_EQ(ir.icones_id, 603);
    EXPECT_TRUE(ir.modificado);
    EXPECT_EQ(tile.ImageIndex(), 3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

TEST_F(ChooserTest, RadioChooserStoresTheChosenIconIdInTheChannel)
{
    TCargas channel;
    channel.icones_id = 608;
    BoundRadioTile tile;
    tile.record = &channel;
    tile.setImageListIcon(&list);

    TfrmSelectIconCortina chooser(&list, &tile);
    chooser.show();
    ASSERT_EQ(chooser.entryPositions(), QList<int>({1, 3, 4}));
    // Entry 2 is position 4, which gives id 604.
    chooser.chooseEntry(2);
    EXPECT_EQ(channel.icones_id, 604);
    EXPECT_TRUE(channel.modificado);
    EXPECT_EQ(tile.ImageIndex(), 4);
}

TEST_F(ChooserTest, CloseAndEmptySelectionChangeNothing)
{
    Tiavsirs ir;
    ir.icones_id = 411;
    BoundIrTile tile;
    tile.record = &ir;
    TfrmSelectIcon chooser(&list, &tile);
    chooser.setCloseCaption(QStringLiteral("CLOSE"));
    chooser.show();
    // -1 and 3 both fall outside the three listed entries; neither one touches the record or
    // closes the dialog.
    chooser.chooseEntry(-1);
    chooser.chooseEntry(3);
    EXPECT_TRUE(chooser.isVisible());
    chooser.btnFechar->click();
    EXPECT_EQ(chooser.btnFechar->text(), QStringLiteral("CLOSE"));
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_EQ(ir.icones_id, 411);
    EXPECT_FALSE(ir.modificado);
}

TEST_F(ChooserTest, ChooserGeometry)
{
    TPanelIR irTile;
    TPanelCortina radioTile;
    TfrmSelectIcon ir(&list, &irTile);
    TfrmSelectIconCortina radio(&list, &radioTile);
    // The two dialogs have their own fixed sizes, and the list and close button sit at different
    // positions in each.
    EXPECT_EQ(ir.size(), QSize(523, 343));
    EXPECT_EQ(ir.lstIcones->geometry(), QRect(24, 24, 466, 295));
    EXPECT_EQ(ir.btnFechar->geometry(), QRect(419, 322, 71, 17));
    EXPECT_EQ(radio.size(), QSize(512, 340));
    EXPECT_EQ(radio.lstIcones->geometry(), QRect(16, 21, 473, 295));
    EXPECT_EQ(radio.btnFechar->geometry(), QRect(418, 320, 71, 17));
}

} // namespace
