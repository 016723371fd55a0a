#include "tests/support/TestPaths.h"
#include "ui/main/TfrmAbout.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// How many colours an area of a picture holds: text drawn there brings several.
int coloursIn(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

// The operations behind the wait pop-up keep the event loop busy from the moment it is
// shown: the pop-up and each progress line must reach the screen without it.
TEST(WaitPopup, IsDrawnWithItsProgressWhileTheEventLoopWaits)
{
    TfrmAbout about;
    about.ShowForm(u"Baixando as configurações da central"_s);
    about.ShowDetail(u"Casa: 12/40"_s);
    ASSERT_TRUE(about.windowHandle());
    EXPECT_TRUE(about.windowHandle()->isExposed());

    const QRect frame(about.mapToGlobal(QPoint(0, 0)), about.size());
    const QImage shot = about.screen()
                            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage();
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(folder);
    shot.save(folder + u"/wait_popup_download.png"_s);
    const QRect detail(about.Detail->mapTo(&about, QPoint(0, 0)), about.Detail->size());
    EXPECT_GT(coloursIn(shot, detail), 2) << "the progress line is on the screen";
    EXPECT_GT(coloursIn(shot, QRect(QPoint(0, 0), about.size())), 2);
    about.CloseForm();
}

} // namespace
