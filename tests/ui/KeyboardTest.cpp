#include "pages/frame/MainPages.h"
#include "tests/ui/BrandedWindowTest.h"

#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

class KeyboardTest : public BrandedWindowTest, public ::testing::WithParamInterface<QString>
{
protected:
    void SetUp() override
    {
        openBranded(GetParam(), 0, true);
        window->activateWindow();
        QApplication::processEvents();
    }

    void press(int key)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }
};

TEST_P(KeyboardTest, TabWalksThePagesButtonsLeftToRightShowingWhereTheFocusIs)
{
    for (const int page :
         {MainPages::TabSheetCentrais, MainPages::TabSheetDispositivos, MainPages::TabCameras}) {
        show(page);
        QList<QPushButton *> row;
        for (QPushButton *button : window->pgcBody->widget(page)
                                       ->findChild<QWidget *>(u"buttonRow"_s)
                                       ->findChildren<QPushButton *>()) {
            if (button->isVisibleTo(window))
                row << button;
        }
        std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
        ASSERT_GE(row.size(), 2) << page;

        const QImage plain = row.first()->grab().toImage();
        row.first()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_NE(row.first()->grab().toImage(), plain) << "no visible focus on page " << page;
        for (int i = 1; i < row.size(); ++i) {
            press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), row[i])
                << page << ": " << row[i]->objectName().toStdString();
        }
    }
}

TEST_P(KeyboardTest, EnterPressesTheFocusedButton)
{
    show(MainPages::TabSheetDispositivos);
    auto *button = window->findChild<QPushButton *>(u"btnPesquisarDispositivos"_s);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, window, [&clicks] { ++clicks; });
    button->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
}

INSTANTIATE_TEST_SUITE_P(BothBrands, KeyboardTest, ::testing::Values(u"0"_s, u"1"_s));

} // namespace
