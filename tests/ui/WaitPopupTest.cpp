#include "tests/support/TestPaths.h"
#include "ui/controls/EventLoopPacer.h"
#include "ui/main/TfrmAbout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <functional>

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

// A click and keys as the window system hands them to a window: Qt's modality rules apply
// to them, unlike events sent to a widget directly.
void clickAt(QWidget *target)
{
    QWidget *top = target->window();
    const QPointF local = target->mapTo(top, target->rect().center());
    const QPointF global = target->mapToGlobal(target->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(top->windowHandle(), &event);
    }
}

void keyOn(QWidget *top, int key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(top->windowHandle(), &event);
    }
}

// A cancellable wait takes input meanwhile, but only its pop-up gets it: a click on the
// window behind does nothing, while CANCELAR (clicked, reached with Tab and pressed with
// Space or Enter, or Esc, or closing the pop-up) ends the wait at once and leaves the
// closing to the operation.
TEST(WaitPopup, ACancellableWaitEndsAtOnceOnCancelarAndTakesNoOtherInput)
{
    QWidget behind;
    behind.resize(400, 300);
    auto *pageButton = new QPushButton(u"ADICIONAR"_s, &behind);
    int pageClicks = 0;
    QObject::connect(pageButton, &QPushButton::clicked, &behind, [&] { ++pageClicks; });
    behind.show();
    TfrmAbout about(&behind);

    const std::pair<const char *, std::function<void()>> ways[] = {
        {"click", [&] { clickAt(about.btnCancelarEspera); }},
        {"Tab, Space",
         [&] {
             keyOn(&about, Qt::Key_Tab);
             EXPECT_EQ(about.focusWidget(), about.btnCancelarEspera);
             keyOn(&about, Qt::Key_Space);
         }},
        {"Tab, Enter",
         [&] {
             keyOn(&about, Qt::Key_Tab);
             keyOn(&about, Qt::Key_Return);
         }},
        {"Esc", [&] { keyOn(&about, Qt::Key_Escape); }},
        {"close", [&] { about.close(); }},
    };
    EventLoopPacer pacer;
    for (const auto &[name, cancel] : ways) {
        about.ShowFormCancellable(u"Aguardando a resposta da central Central 4"_s);
        ASSERT_TRUE(about.btnCancelarEspera->isVisible()) << name;
        QTimer::singleShot(20, &about, [&] { clickAt(pageButton); });
        QTimer::singleShot(60, &about, cancel);
        QElapsedTimer clock;
        clock.start();
        pacer.waitTakingInput(5000, [&] { return about.cancelled(); });
        EXPECT_LT(clock.elapsed(), 2000) << name;
        EXPECT_TRUE(about.cancelled()) << name;
        EXPECT_TRUE(about.isVisible()) << name;
        EXPECT_EQ(pageClicks, 0) << name;
        about.CloseForm();
    }

    // The plain pop-up has no button.
    about.ShowForm(u"Baixando"_s);
    EXPECT_FALSE(about.btnCancelarEspera->isVisible());
    EXPECT_FALSE(about.cancelled());
    about.CloseForm();
}

} // namespace
