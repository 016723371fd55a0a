// Pictures of the controls with the program's artwork, saved into the build's
// screenshots folder for review: a window with a strip of each tile kind in both
// brands, each picture chooser, and a dimmed dialog over a window.
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualPacer.h"
#include "ui/TImageListIcon.h"
#include "ui/controls/ControlPictures.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TFormDim.h"
#include "ui/controls/TPanelCarrossel.h"
#include "ui/controls/TPanelCortina.h"
#include "ui/controls/TPanelIR.h"
#include "ui/controls/TPanelIcon.h"
#include "ui/controls/TVexAdvScrollBox.h"
#include "ui/controls/TfrmSelectIcon.h"
#include "ui/controls/TfrmSelectIconCortina.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Uses the program's real images folder instead of a temporary one, and keeps the grabbed pictures
// in the build's screenshots folder.
class ControlsScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControlPictures::setFolder(TestPaths::programDir() + QStringLiteral("/images"));
        QDir().mkpath(folder());
        // Every icon_*.png in the icons folder, in the order QDir lists them, becomes one list
        // item with ids counting from 1.
        const QStringList files = QDir(ControlPictures::path(QStringLiteral("icones")))
                                      .entryList({QStringLiteral("icon_*.png")}, QDir::Files);
        int id = 1;
        for (const QString &file : files) {
            TImageItem item;
            item.id = id++;
            item.imageindex = icons.count();
            // Name and file are both the file name, which indexOf matches against.
            item.name = item.arquivo = file;
            item.pngimage = QPixmap(ControlPictures::path(QStringLiteral("icones/") + file));
            icons.append(item);
        }
    }
    void TearDown() override { ControlPictures::setFolder(QString()); }

    static QString folder() { return TestPaths::buildDir() + QStringLiteral("/screenshots"); }
    static void save(const QImage &image, const QString &name)
    {
        // EXPECT rather than ASSERT: a failed save is reported with its file name and the
        // remaining pictures are still taken.
        EXPECT_TRUE(image.save(folder() + QLatin1Char('/') + name)) << name.toStdString();
    }

    int indexOf(const QString &file) const
    {
        for (int i = 0; i < icons.count(); ++i)
            if (icons.item(i).arquivo == file)
                return i;
        // An unknown file, or an empty list, falls back to index 0, so a tile still shows a
        // picture.
        return 0;
    }

    // A window in the brand's colours with one strip per tile kind.
    std::unique_ptr<QWidget> stripsWindow(const QString &sistema)
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("controls_") + sistema);
        window->resize(760, 560);
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        // Brand "0" gets a dark blue-grey background; any other value gets black.
        palette.setColor(QPalette::Window,
                         sistema == QLatin1String("0") ? QColor(0x38, 0x48, 0x59) : Qt::black);
        window->setPalette(palette);

        // Both strips and all tiles are children of the window, so destroying the returned pointer
        // removes the whole tree.
        auto *icons1 = new TPanelCarrossel(window.get(), &pacer);
        icons1->setGeometry(31, 16, 697, 218);
        icons1->SetColor(sistema);
        icons1->ImageSetaEsquerda->hide();
        const QStringList names = {QStringLiteral("Central Sala"), QStringLiteral("Plug Cozinha"),
                                   QStringLiteral("Dimmer Quarto"), QStringLiteral("IR Blaster"),
                                   QStringLiteral("Câmera Garagem")};
        const QStringList pictures = {
            QStringLiteral("central.png"), QStringLiteral("icon_plug.png"),
            QStringLiteral("icon_dimmer.png"), QStringLiteral("blaster.png"),
            QStringLiteral("icon_camera.png")};
        for (int i = 0; i < names.size(); ++i) {
            // Tiles sit side by side in the scroll box contents, each one tile width to the right,
            // at y = 57 - 45 = 12.
            auto *tile = new TPanelIcon(icons1->ScrollBoxCarrossel->contents());
            tile->move(i * tile->width(), 57 - 45);
            tile->setText(names[i]);
            tile->setImageName(pictures[i]);
            tile->SetColor(sistema);
            // The first tile shows the verify marker and the last the delete marker, so both
            // appear in the picture.
            if (i == 0)
                tile->ShowVerify();
            if (i == 4)
                tile->ShowExclude();
        }

        auto *codes = new TPanelCarrossel(window.get(), &pacer);
        codes->setGeometry(31, 240, 697, 300);
        codes->SetColor(sistema);
        codes->ImageSetaEsquerda->hide();
        // Shared by the IR and radio loops, so the radio tiles continue the same row after the two
        // IR tiles.
        int left = 0;
        const QStringList codeNames = {QStringLiteral("Liga TV"), QStringLiteral("Volume +")};
        const QStringList codePictures = {QStringLiteral("icon_tv.png"),
                                          QStringLiteral("icon_volume_up.png")};
        for (int i = 0; i < 2; ++i) {
            auto *tile = new TPanelIR(codes->ScrollBoxCarrossel->contents());
            tile->move(left, 10);
            // icons is a fixture member, so it outlives every window built from it.
            tile->setImageListIcon(&icons);
            tile->setImageIndex(indexOf(codePictures[i]));
            tile->setText(codeNames[i]);
            if (i == 1)
                tile->ShowExclude();
            left += tile->width();
        }
        struct Radio
        {
            const char *name;
            const char *picture;
            int tipo;
            int canal;
        };
        // Each radio tile gets its equipment type and a channel number through setEndereco.
        for (const Radio &r : {Radio{"Cortina Sala", "icon_curtain.png", 1, 3},
                               Radio{"Luz Varanda", "icon_lamp.png", 33, 12}}) {
            auto *tile = new TPanelCortina(codes->ScrollBoxCarrossel->contents());
            tile->move(left, 18);
            tile->setImageListIcon(&icons);
            tile->setImageIndex(indexOf(QString::fromLatin1(r.picture)));
            tile->setText(QString::fromLatin1(r.name));
            tile->setEndereco(r.canal);
            tile->setTipoEquipamentoMVX(r.tipo);
            left += tile->width();
        }
        return window;
    }

    VirtualPacer pacer;
    TImageListIcon icons;
};

TEST_F(ControlsScreenshotTest, StripsWithEveryTileKind)
{
    // Each brand gets its own window, destroyed at the end of the iteration.
    for (const QString sistema : {QStringLiteral("0"), QStringLiteral("1")}) {
        auto window = stripsWindow(sistema);
        window->show();
        // Lets pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        save(window->grab().toImage(),
             QStringLiteral("controls_strips_%1.png")
                 .arg(sistema == QLatin1String("0") ? QStringLiteral("kivo")
                                                    : QStringLiteral("celora")));
    }
}

TEST_F(ControlsScreenshotTest, ChoosersAndDimmedDialog)
{
    auto window = stripsWindow(QStringLiteral("0"));
    window->show();
    // Stand-alone tiles that the two choosers work on.
    TPanelIR irTile;
    TPanelCortina radioTile;
    TfrmSelectIcon chooser(&icons, &irTile, window.get());
    chooser.show();
    QApplication::processEvents();
    save(chooser.grab().toImage(), QStringLiteral("controls_select_icon.png"));

    // The dim layer and the rounded dialog as the screen shows them.
    QImage screen = window->grab().toImage();
    {
        // Composes the screen by hand: a black layer at TFormDim::kAlpha over the whole window,
        // then the chooser drawn centred on top.
        QPainter painter(&screen);
        QColor shade(Qt::black);
        shade.setAlpha(TFormDim::kAlpha);
        painter.fillRect(screen.rect(), shade);
        // Centred, e.g. a 760-wide window and a 400-wide chooser put it at x = 180.
        const QPoint at((screen.width() - chooser.width()) / 2,
                        (screen.height() - chooser.height()) / 2);
        // Clipping to the chooser's mask keeps the dimmed window visible outside its rounded
        // corners.
        painter.setClipRegion(chooser.mask().translated(at));
        painter.drawPixmap(at, chooser.grab());
    }
    save(screen, QStringLiteral("controls_dimmed_dialog.png"));
    chooser.close();

    // Items carry only ids from 600 and file names, with no picture or imageindex set.
    TImageListIcon curtains;
    for (const char *file : {"icon_curtain.png", "icon_blind.png", "icon_radio_motor.png",
                             "icon_missing_picture.png", "icon_door.png", "icon_gate.png"}) {
        TImageItem item;
        item.id = 600 + curtains.count();
        item.name = item.arquivo = QString::fromLatin1(file);
        curtains.append(item);
    }
    TfrmSelectIconCortina radioChooser(&curtains, &radioTile, window.get());
    radioChooser.show();
    QApplication::processEvents();
    // The expected positions skip index 3, the icon_missing_picture.png entry.
    EXPECT_EQ(radioChooser.entryPositions(), QList<int>({0, 1, 2, 4, 5}));
    save(radioChooser.grab().toImage(), QStringLiteral("controls_select_icon_cortina.png"));
    radioChooser.close();
}

} // namespace
