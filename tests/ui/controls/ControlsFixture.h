#pragma once

#include "ui/TImageListIcon.h"

#include <QColor>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class QWidget;

// A throw-away images folder for the controls: tests write the pictures they need
// (each a small square of one colour, so a test can tell which file was loaded).
class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes images/<relative> as a w x h picture of one colour.
    void writePicture(const QString &relative, const QColor &color, int w = 8, int h = 8);
    // An icon list of `names`; a name starting with "-" is listed without a file.
    TImageListIcon iconList(const QStringList &names, int firstId = 100);

    QTemporaryDir dir;
};

// Input as the user gives it, sent straight to the widget.
namespace UserInput {
void focusIn(QWidget *w);
void focusOut(QWidget *w);
void type(QWidget *w, const QString &text);
void pressEnter(QWidget *w);
void click(QWidget *w, QPoint at = {4, 4});
void doubleClick(QWidget *w, QPoint at = {4, 4});
} // namespace UserInput

// The colour at the middle of a picture.
QColor centreColour(const QPixmap &picture);
