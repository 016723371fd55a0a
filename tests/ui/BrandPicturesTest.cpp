#include "app/BrandImages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "ui/FontKivo.h"
#include "ui/InterfaceImage.h"
#include "ui/TOrvinBotoes.h"
#include "ui/controls/PictureBox.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A program folder with button pictures of distinct widths, so a test can tell which
// picture a control shows.
class BrandPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setProgramFolder(dir.path());
        QDir(dir.path()).mkdir(u"imagens"_s);
        savePicture(u"imagens/normal.png"_s, 10);
        savePicture(u"imagens/hover.png"_s, 20);
        savePicture(u"imagens/pressed.png"_s, 30);
        QFile ini(dir.filePath(u"Sistema.ncs"_s));
        ini.open(QIODevice::WriteOnly);
        ini.write("[KIVO]\nkivo_img_button_vazio=imagens\\normal.png\n"
                  "kivo_img_button_vazio_hover=imagens\\hover.png\n"
                  "kivo_img_button_vazio_clicked=imagens\\pressed.png\n");
    }
    void TearDown() override { setProgramFolder({}); }

    void savePicture(const QString &name, int width)
    {
        QImage image(width, 5, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(dir.filePath(name));
    }

    QTemporaryDir dir;
};

TEST_F(BrandPicturesTest, OrvinButtonsFollowTheTagRules)
{
    PictureBox button;
    BrandImages images(readStartupSettings().brandPictures);
    TOrvinBotoes handlers(u"0"_s, images);
    const auto width = [&] { return button.picture().width(); };

    handlers.OrvinOnMouseEnter(&button);
    EXPECT_EQ(TOrvinBotoes::tag(&button), 2);
    EXPECT_EQ(width(), 20);

    handlers.OrvinOnMouseMove(&button);
    EXPECT_EQ(TOrvinBotoes::tag(&button), 1);
    // Further moves do not reload: a changed file on disk is not picked up.
    savePicture(u"imagens/hover.png"_s, 25);
    handlers.OrvinOnMouseMove(&button);
    EXPECT_EQ(width(), 20);

    handlers.OrvinOnMouseDown(&button);
    EXPECT_EQ(TOrvinBotoes::tag(&button), 1);
    EXPECT_EQ(width(), 30);

    handlers.OrvinOnMouseUp(&button);
    EXPECT_EQ(TOrvinBotoes::tag(&button), 0);
    EXPECT_EQ(width(), 10);

    QWidget notAPicture;
    handlers.OrvinOnMouseEnter(&notAPicture);
    EXPECT_EQ(TOrvinBotoes::tag(&notAPicture), 0);
}

// The button pictures come from the settings read at start-up: a Sistema.ncs changed or
// removed afterwards changes nothing, and a state without a picture key keeps showing the
// picture looked up before, whichever button that was for.
TEST_F(BrandPicturesTest, OrvinButtonsNeverReadTheSettingsFileAgain)
{
    BrandImages images(readStartupSettings().brandPictures);
    QFile ini(dir.filePath(u"Sistema.ncs"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[KIVO]\nkivo_img_button_vazio_hover=imagens\\pressed.png\n");
    ini.close();
    TOrvinBotoes handlers(u"0"_s, images);
    PictureBox first;
    PictureBox second;
    const auto width = [](const PictureBox &button) { return button.picture().width(); };

    handlers.OrvinOnMouseEnter(&first);
    EXPECT_EQ(width(first), 20);
    handlers.OrvinOnMouseLeave(&first);
    EXPECT_EQ(width(first), 10);
    ASSERT_TRUE(QFile::remove(dir.filePath(u"Sistema.ncs"_s)));
    handlers.OrvinOnMouseMove(&second);
    EXPECT_EQ(width(second), 20);
    handlers.OrvinOnMouseDown(&second);
    EXPECT_EQ(width(second), 30);

    // Celora's section has only the hover picture: its other states show the picture
    // of the lookup before.
    ini.setFileName(dir.filePath(u"Sistema.ncs"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[CELORA]\ncelo_img_button_vazio_hover=imagens\\hover.png\n");
    ini.close();
    BrandImages celora(readStartupSettings().brandPictures);
    TOrvinBotoes celoraHandlers(u"1"_s, celora);
    PictureBox third;
    celoraHandlers.OrvinOnMouseLeave(&third); // nothing looked up before: no picture
    EXPECT_TRUE(third.picture().isNull());
    celoraHandlers.OrvinOnMouseEnter(&third);
    EXPECT_EQ(width(third), 20);
    celoraHandlers.OrvinOnMouseDown(&third);
    celoraHandlers.OrvinOnMouseLeave(&first);
    EXPECT_EQ(width(third), 20);
    EXPECT_EQ(width(first), 20);
}

TEST_F(BrandPicturesTest, InterfaceImagesLoadOnlyWhenPresent)
{
    EXPECT_EQ(MakeInterfaceImage(u"frm_splash.png"_s), dir.filePath(u"imagens/frm_splash.png"_s));
    PictureBox image;
    DefineImageInterface(&image, u"hover.png"_s);
    EXPECT_EQ(image.picture().width(), 20);
    DefineImageInterface(&image, u"frm_splash.png"_s);
    EXPECT_EQ(image.picture().width(), 20);

    EXPECT_TRUE(SetFontKivo().bold());
    EXPECT_EQ(kivoFontColor(), QColor(0x26, 0x34, 0x41));
}

} // namespace
