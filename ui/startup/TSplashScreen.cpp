/*
 * Builds the borderless, always-on-top start-up window, 480 by 280, with one picture box filling
 * it. setSplashPicture swaps in the brand picture and fits the window to its size, and centre
 * re-centres the window after each size change.
 */
#include "ui/startup/TSplashScreen.h"

#include "ui/InterfaceImage.h"
#include "ui/controls/PictureBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace Qt::StringLiterals;

TSplashScreen::TSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"TSplashScreen"_s);
    resize(480, 280);
    setStyleSheet(u"TSplashScreen { background: #263441; }"_s);
    imgSplash = new PictureBox(this);
    imgSplash->setObjectName(u"imgSplash"_s);
    imgSplash->setGeometry(rect());
    imgSplash->setStretch(true);
    DefineImageInterface(imgSplash, u"frm_splash.png"_s);
    connect(imgSplash, &PictureBox::clicked, this, &QWidget::close);
    centre();
}

void TSplashScreen::setSplashPicture(const QString &file)
{
    const QPixmap picture(file);
    if (!picture.isNull()) {
        // A picture that fails to load keeps the current size, and the picture box still gets the
        // null pixmap.
        resize(picture.size());
        imgSplash->setGeometry(rect());
    }
    imgSplash->setPicture(picture);
    centre();
}

void TSplashScreen::centre()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
