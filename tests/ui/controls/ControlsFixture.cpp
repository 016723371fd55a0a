/*
 * Test support for the controls: the fixture points ControlPictures at a fresh temporary folder
 * for each test and clears it afterwards, writes one-colour pictures under it and builds icon
 * lists from them. The UserInput functions deliver synthetic focus, key and mouse events
 * synchronously with QApplication::sendEvent, and centreColour reads the middle pixel so a test
 * can tell which picture a control shows.
 */
#include "tests/ui/controls/ControlsFixture.h"

#include "ui/controls/ControlPictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

void ControlsTest::SetUp()
{
    // A fatal failure here makes gtest skip the test body, so no test runs against an unset
    // folder.
    ASSERT_TRUE(dir.isValid());
    ControlPictures::setFolder(dir.path() + QStringLiteral("/images"));
}

void ControlsTest::TearDown()
{
    // Cleared so nothing reads from the temporary folder once it is removed.
    ControlPictures::setFolder(QString());
}

void ControlsTest::writePicture(const QString &relative, const QColor &color, int w, int h)
{
    const QString path = ControlPictures::path(relative);
    // mkpath creates every missing parent, e.g. images/icones for "icones/a.png".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path));
}

TImageListIcon ControlsTest::iconList(const QStringList &names, int firstId)
{
    TImageListIcon list;
    int id = firstId;
    for (QString name : names) {
        const bool missing = name.startsWith(QLatin1Char('-'));
        if (missing)
            name.remove(0, 1);
        else
            writePicture(QStringLiteral("icones/") + name,
                         QColor::fromHsv((id * 37) % 360, 200, 200));
        TImageItem item;
        item.id = id++;
        // The count before appending, so imageindex equals the item's position in the list.
        item.imageindex = list.count();
        item.name = name;
        item.arquivo = name;
        if (!missing)
            item.pngimage = QPixmap(ControlPictures::path(QStringLiteral("icones/") + name));
        list.append(item);
    }
    return list;
}

QColor centreColour(const QPixmap &picture)
{
    const QImage image = picture.toImage();
    // Integer halves: an 8 x 8 picture is read at (4, 4).
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

namespace UserInput {

void focusIn(QWidget *w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(w, &event);
}

void focusOut(QWidget *w)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

void type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // Key code 0: only the event text carries the character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

void pressEnter(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void click(QWidget *w, QPoint at)
{
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    // The release below reports no buttons held, as after a real left click.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void doubleClick(QWidget *w, QPoint at)
{
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    // A lone double-click event, with no press or release before it.
    QMouseEvent event(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace UserInput
