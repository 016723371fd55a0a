#include "tests/ui/controls/ControlsFixture.h"
#include "ui/controls/TFormDim.h"
#include "ui/controls/TFormDimBase.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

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
    EXPECT_EQ(dim->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_NEAR(dim->windowOpacity(), 127.0 / 255.0, 0.01);
    EXPECT_EQ(dim->palette().color(QPalette::Window), QColor(Qt::black));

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
