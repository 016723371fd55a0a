#include "ui/ScreenshotOnStart.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("TMainEstrutura"));
    window.setCentralWidget(new QLabel(QStringLiteral("Kivo"), &window));
    window.resize(1024, 700);
    window.show();
    ScreenshotOnStart::arm();
    return app.exec();
}
