#pragma once

#include <QWidget>

class PictureBox;

// The window shown while the program starts: borderless, above the other windows,
// centred on the screen; a click on it closes it.
class TSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget *parent = nullptr);

    // Loads the brand's splash picture and fits the window to it.
    void setSplashPicture(const QString &file);
    void centre();

    PictureBox *imgSplash = nullptr;
};
