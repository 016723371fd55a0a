#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/TFormDim.h"
#include "ui/controls/TFormDimBase.h"

#include <QPointer>

namespace {

TEST(DimmedDialogTest, DimLayerLivesExactlyWhileTheDialogIsShown)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto *dialog = new TFormDimBase(&window);
    dialog->resize(300, 200);
    EXPECT_EQ(dialog->dimLayer(), nullptr);

    dialog->show();
    QPointer<TFormDim> dim = dialog->dimLayer();
    ASSERT_TRUE(dim);
    EXPECT_TRUE(dim->isVisible());
    EXPECT_FALSE(dim->isEnabled());
    EXPECT_TRUE(dim->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Inside the program's window, over all of it, and following its size.
    EXPECT_EQ(dim->parentWidget(), &window);
    EXPECT_EQ(dim->geometry(), window.rect());
    window.resize(1000, 700);
    EXPECT_EQ(dim->geometry(), window.rect());

    EXPECT_FALSE(dim->close());
    EXPECT_TRUE(dim->isVisible());

    dialog->close();
    EXPECT_TRUE(dim.isNull());

    // Shown again and destroyed while shown: the layer goes with it.
    dialog->show();
    dim = dialog->dimLayer();
    ASSERT_TRUE(dim);
    delete dialog;
    EXPECT_TRUE(dim.isNull());
}

// The program draws the darkening itself: a white window reads half as bright with no
// compositor involved, and a dialog with no window behind it dims nothing.
TEST(DimmedDialogTest, DarkensTheWindowWithoutACompositor)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.resize(400, 300);
    window.show();
    TFormDimBase dialog(&window);
    dialog.resize(100, 100);
    dialog.show();
    const QColor dimmed = window.grab().toImage().pixelColor(5, 5);
    EXPECT_NEAR(dimmed.red(), 255 - TFormDim::kAlpha, 2);
    EXPECT_EQ(dimmed.red(), dimmed.blue());
    dialog.close();
    EXPECT_EQ(window.grab().toImage().pixelColor(5, 5), QColor(Qt::white));

    TFormDimBase alone;
    alone.show();
    EXPECT_EQ(alone.dimLayer(), nullptr);
}

TEST(DimmedDialogTest, CornersAreRounded)
{
    TFormDimBase dialog;
    dialog.resize(300, 200);
    dialog.show();
    const QRegion shape = dialog.mask();
    EXPECT_TRUE(shape.contains(QPoint(150, 100)));
    EXPECT_TRUE(shape.contains(QPoint(12, 1)));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199), QPoint(2, 2)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    dialog.close();
}

} // namespace
