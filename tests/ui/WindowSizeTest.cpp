#include "pages/frame/MainPages.h"
#include "tests/ui/BrandedWindowTest.h"
#include "tests/ui/EveryDialog.h"
#include "tests/ui/TextFit.h"
#include "ui/MainPageTable.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/TFormDimBase.h"
#include "ui/pages/PageBuilder.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const int kShippedPages = int(mainPageTable().size());

// Where a widget lies in the window.
QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Scrolled tiles may lie beyond their strip's viewport; the strip clips them.
bool scrolled(const QWidget *widget, const QWidget *page)
{
    for (const QWidget *w = widget->parentWidget(); w && w != page; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return true;
    }
    return false;
}

// The shown widgets of a page that reach outside the window.
QStringList outsideWindow(QWidget *page, const QWidget *window)
{
    QStringList outside;
    const auto widgets = page->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (widget->isVisibleTo(page) && !scrolled(widget, page) &&
            !window->rect().contains(inWindow(widget, window)))
            outside << widget->objectName() + u" "_s +
                           QLatin1String(widget->metaObject()->className());
    }
    return outside;
}

void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class WindowSizeTest : public BrandedWindowTest, public ::testing::WithParamInterface<QString>
{};

// At its smallest and on common screens the window shows the banner and the step bar across
// its width and the pages whole, centred below them; asking for less gives the smallest.
TEST_P(WindowSizeTest, BannerSpansAndPagesStayWholeAndCentred)
{
    const QString sistema = GetParam();
    const QString brand = sistema == u"0"_s ? u"kivo"_s : u"celora"_s;
    openBranded(sistema, 0, true);
    const QSize design(PageBuilder::kWidth, 720);
    EXPECT_EQ(window->minimumSize(), design);
    EXPECT_EQ(window->size(), design);

    // A dialog's dim layer stays over the whole window while it changes size.
    TFormDimBase dialog(window);
    dialog.resize(200, 100);

    const struct
    {
        QString name;
        QSize asked;
        QSize expected;
    } sizes[] = {
        {u"minimum"_s, QSize(800, 560), design},
        {u"1366x768"_s, QSize(1366, 768), QSize(1366, 768)},
        {u"1920x1080"_s, QSize(1920, 1080), QSize(1920, 1080)},
    };
    const QString folder = TestPaths::buildDir() + u"/screenshots"_s;
    QDir().mkpath(folder);
    auto *body = window->pgcBody;
    for (const auto &size : sizes) {
        SCOPED_TRACE(size.name.toStdString());
        show(MainPages::TabSheetLogin);
        dialog.show();
        ASSERT_NE(dialog.dimLayer(), nullptr);
        window->resize(size.asked);
        QApplication::processEvents();
        EXPECT_EQ(dialog.dimLayer()->geometry(), window->rect());
        dialog.hide();
        ASSERT_EQ(window->size(), size.expected);
        const int width = window->width();

        const QRect page = inWindow(body, window);
        EXPECT_EQ(page.size(), QSize(PageBuilder::kWidth, PageBuilder::kBodyHeight));
        EXPECT_NEAR(page.left(), width - 1 - page.right(), 1);
        const QRect bar = inWindow(window->findChild<QWidget *>(u"pnlNavegacao"_s), window);
        EXPECT_GE(page.top(), bar.bottom() + 1);
        EXPECT_LE(page.bottom(), window->height() - 1);
        for (const QString &spanning : {u"ImageTop"_s, u"pnlNavegacao"_s}) {
            const QRect r = inWindow(window->findChild<QWidget *>(spanning), window);
            EXPECT_EQ(r.left(), 0) << spanning.toStdString();
            EXPECT_EQ(r.width(), width) << spanning.toStdString();
        }
        // The logo keeps the left edge and the partner logo and the upload progress the
        // right one; the step pictures and captions stay centred over the page.
        EXPECT_EQ(inWindow(window->findChild<QWidget *>(u"ImageLogoKivo"_s), window).left(), 24);
        EXPECT_EQ(width -
                      inWindow(window->findChild<QWidget *>(u"ImageLogoVentrix"_s), window).right(),
                  25);
        EXPECT_EQ(width -
                      inWindow(window->findChild<QWidget *>(u"lblSincronizando"_s), window).right(),
                  31);
        const QRect steps = inWindow(window->findChild<QWidget *>(u"ImageNavLogin"_s), window);
        EXPECT_NEAR(steps.left(), width - 1 - steps.right(), 1);
        EXPECT_EQ(inWindow(window->findChild<QLabel *>(u"ImageNavLoginCaption"_s), window).left(),
                  page.left());
        EXPECT_EQ(
            inWindow(window->findChild<QLabel *>(u"ImageNavConclusaoCaption"_s), window).right(),
            page.right());

        const QStringList faults = textFitFaults(window->centralWidget());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u"\n"_s).toStdString();
        const QString file = u"%1/window-size-%2-%3-%4.png"_s.arg(
            folder, QGuiApplication::platformName(), brand, size.name);
        EXPECT_TRUE(window->grab().save(file));
        // Under a display server, also the whole screen as it shows the window.
        if (QGuiApplication::platformName() == u"xcb"_s) {
            waitFor(500);
            window->screen()->grabWindow(0).save(file.chopped(4) + u"-screen.png"_s);
        }

        for (int index = 0; index < kShippedPages; ++index) {
            show(index);
            const QStringList outside = outsideWindow(body->widget(index), window);
            EXPECT_TRUE(outside.isEmpty()) << body->widget(index)->objectName().toStdString()
                                           << ": " << outside.join(u", "_s).toStdString();
            EXPECT_TRUE(window->grab().save(file.chopped(4) + u"-"_s +
                                            body->widget(index)->objectName() + u".png"_s));
        }

        // Every dialog opens over the window and whole within it at this size.
        EveryDialog dialogs(*program, *client, pacer, *active);
        for (const EveryDialog::Entry &entry : dialogs.entries()) {
            SCOPED_TRACE(entry.name.toStdString());
            QPointer<QDialog> shown(entry.make());
            shown->show();
            QApplication::processEvents();
            const QRect over = shown->geometry();
            EXPECT_TRUE(window->geometry().contains(over));
            EXPECT_TRUE(
                shown->grab().save(file.chopped(4) + u"-dialog-"_s + entry.name + u".png"_s));
            shown->hide();
            delete shown.data();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothBrands, WindowSizeTest, ::testing::Values(u"0"_s, u"1"_s),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param == u"0"_s ? "kivo" : "celora";
                         });

} // namespace
