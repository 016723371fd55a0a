/*
 * Tests the TPanelCarrossel tile strip. The fixture builds a 697x218 strip after writing its two
 * arrow pictures at 21x67, and addTiles lays TPanelIcon tiles from left to right inside the scroll
 * box contents. A VirtualPacer records every wait that a scroll animation asks for, so positions
 * and wait sequences can be checked without real delays. Its onWait hook lets a test click again
 * while the strip is still moving.
 */
#include "tests/support/VirtualPacer.h"
#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TPanelIcon.h"
#include "ui/controls/TVexAdvScrollBox.h"

#include <QScrollBar>

namespace {

class CarouselTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        writePicture(QStringLiteral("definicao/botoes/btn_gr_left_active.png"), Qt::gray, 21, 67);
        writePicture(QStringLiteral("definicao/botoes/btn_gr_right_active.png"), Qt::gray, 21, 67);
        // The pacer is declared before the strip, so it is destroyed after the strip that holds a
        // pointer to it.
        strip = std::make_unique<TPanelCarrossel>(nullptr, &pacer);
        strip->resize(697, 218);
        strip->show();
    }

    void addTiles(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto *tile = new TPanelIcon(strip->ScrollBoxCarrossel->contents());
            // Each tile is placed at i times its own width; the expected positions below take one
            // tile step to be 160 pixels.
            tile->move(i * tile->width(), 57);
            tile->show();
        }
    }

    // isHidden reflects an explicit hide or show on the arrow, whatever the state of its parents.
    bool rightShown() const { return !strip->ImageSetaDireita->isHidden(); }
    bool leftShown() const { return !strip->ImageSetaEsquerda->isHidden(); }

    VirtualPacer pacer;
    std::unique_ptr<TPanelCarrossel> strip;
};

TEST_F(CarouselTest, ScrollAreaSitsBetweenTheArrowsAndKeepsItsCreationHeight)
{
    strip->resize(697, 153);
    const QRect area = strip->ScrollBoxCarrossel->geometry();
    // The area starts 6 pixels after the 21-pixel left arrow, at 27, and is 697 - 21 - 21 - 13 =
    // 642 wide; its height stays 275 even after the strip shrinks to 153.
    EXPECT_EQ(area, QRect(21 + 6, 10, 697 - 21 - 21 - 13, 275));
    EXPECT_EQ(strip->ImageSetaDireita->geometry(), QRect(697 - 21, 0, 21, 153));
}

// Without a background picture (software type "1") the strip's own panel holds both arrows,
// each as far inside its edge, painted over the panel's colour; the scroll area between them
// still shows four whole tiles. Type "0" keeps the arrows at the strip's ends.
TEST_F(CarouselTest, CeloraArrowsSitInsideThePanelSymmetrically)
{
    strip->SetColor(QStringLiteral("1"));
    const QRect panel = strip->panelRect();
    const QRect left = strip->ImageSetaEsquerda->geometry();
    const QRect right = strip->ImageSetaDireita->geometry();
    const QRect area = strip->ScrollBoxCarrossel->geometry();
    EXPECT_TRUE(panel.contains(left));
    EXPECT_TRUE(panel.contains(right));
    EXPECT_GT(left.left(), panel.left());
    EXPECT_EQ(left.left() - panel.left(), panel.right() - right.right());
    EXPECT_GT(area.left(), left.right());
    EXPECT_LT(area.right(), right.left());
    EXPECT_GE(area.width(), 4 * 160);
    // A pixel 4 rows below the panel's top, in each arrow's centre column, must show the panel's
    // white colour.
    const QImage shot = strip->grab().toImage();
    for (const QRect &arrow : {left, right})
        EXPECT_EQ(shot.pixelColor(arrow.center().x(), panel.top() + 4), QColor(Qt::white));

    strip->SetColor(QStringLiteral("0"));
    EXPECT_TRUE(strip->panelRect().isEmpty());
    EXPECT_EQ(strip->ImageSetaDireita->geometry(), QRect(697 - 21, 0, 21, 218));
}

TEST_F(CarouselTest, EmptyStripArrowsDoNothing)
{
    // The left arrow is hidden by hand, as it would be at position 0. With no tiles, the clicks
    // ask for no waits and change neither arrow.
    strip->ImageSetaEsquerda->hide();
    strip->scrollRight();
    strip->scrollLeft();
    EXPECT_TRUE(pacer.waits().isEmpty());
    EXPECT_TRUE(rightShown());
    EXPECT_FALSE(leftShown());
}

TEST_F(CarouselTest, ArrowClickMovesOneTileInSlowingPacedSteps)
{
    addTiles(8);
    strip->scrollRight();
    EXPECT_EQ(strip->ScrollBoxCarrossel->position(), 160);
    QList<int> expected;
    // One tile of movement costs 16 waits of 7 ms followed by 20 waits of 15 ms, 36 waits in all.
    expected.append(QList<int>(16, 7));
    expected.append(QList<int>(20, 15));
    EXPECT_EQ(pacer.waits(), expected);
}

// Clicks made while the strip moves are not lost: each moves one tile more once the
// running one has arrived; clicks past the end cost no wait.
TEST_F(CarouselTest, ClicksWhileTheStripMovesAreKept)
{
    addTiles(8);
    int extraClicks = 2;
    pacer.onWait = [&](int) {
        if (extraClicks > 0) {
            --extraClicks;
            strip->scrollRight();
        }
    };
    strip->scrollRight();
    EXPECT_EQ(strip->ScrollBoxCarrossel->position(), 3 * 160);
    // Both queued clicks run after the first move, so there are three full moves of 36 waits each.
    EXPECT_EQ(pacer.waits().size(), 3 * 36);

    // Back and forth while moving: a left click takes back a right one still waiting.
    pacer.clear();
    int clicks = 0;
    pacer.onWait = [&](int) {
        if (++clicks == 1) {
            strip->scrollRight();
            strip->scrollLeft();
            strip->scrollRight();
            for (int i = 0; i < 10; ++i)
                strip->scrollRight();
        }
    };
    strip->scrollRight();
    EXPECT_EQ(strip->ScrollBoxCarrossel->position(), strip->ScrollBoxCarrossel->maxPosition());
    // Rounded up, because a shorter last move still costs a full move. With 8 tiles the end is
    // 1280 - 642 = 638; from 480 the remaining 158 pixels gives (158 + 159) / 160 = 1 move.
    const int maxTiles = (strip->ScrollBoxCarrossel->maxPosition() - 3 * 160 + 159) / 160;
    EXPECT_EQ(pacer.waits().size(), maxTiles * 36);
    EXPECT_FALSE(rightShown());
    EXPECT_TRUE(leftShown());
}

TEST_F(CarouselTest, ArrowsHideAtTheEndsOfTheStrip)
{
    addTiles(6); // 960 pixels in a 642-pixel area: the end is at 318
    const int end = strip->ScrollBoxCarrossel->maxPosition();
    // 6 tiles span 960 pixels; with the 642-pixel viewport the end is 960 - 642 = 318, so the
    // second right click stops short of a full tile.
    ASSERT_EQ(end, 6 * 160 - strip->ScrollBoxCarrossel->viewport()->width());

    strip->scrollRight();
    EXPECT_TRUE(rightShown());
    EXPECT_TRUE(leftShown());

    strip->scrollRight();
    EXPECT_EQ(strip->ScrollBoxCarrossel->position(), end);
    EXPECT_FALSE(rightShown());
    EXPECT_TRUE(leftShown());

    strip->scrollLeft();
    EXPECT_TRUE(rightShown());
    EXPECT_TRUE(leftShown());
    strip->scrollLeft();
    EXPECT_EQ(strip->ScrollBoxCarrossel->position(), 0);
    EXPECT_TRUE(rightShown());
    EXPECT_FALSE(leftShown());
}

TEST_F(CarouselTest, SetColorFollowsTheSoftwareType)
{
    struct Case
    {
        const char *sistema;
        QColor expected;
    };
    const QColor before(1, 2, 3);
    // Type "0" sets the RGB colour 0x26,0x34,0x41 and type "1" sets white; any other value,
    // including an empty one, leaves both the scroll box and the tile at their previous colour.
    for (const Case &c : {Case{"0", QColor(0x26, 0x34, 0x41)}, Case{"1", QColor(Qt::white)},
                          Case{"2", before}, Case{"", before}}) {
        strip->ScrollBoxCarrossel->setColor(before);
        strip->SetColor(QString::fromLatin1(c.sistema));
        EXPECT_EQ(strip->ScrollBoxCarrossel->color(), c.expected) << c.sistema;

        TPanelIcon tile;
        tile.setColor(before);
        tile.SetColor(QString::fromLatin1(c.sistema));
        EXPECT_EQ(tile.color(), c.expected) << c.sistema;
    }
}

} // namespace
