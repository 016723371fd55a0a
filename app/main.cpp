#include "ui/ScreenshotOnStart.h"
#include "ui/startup/KivoStartup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    KivoStartup startup;
    ScreenshotOnStart::arm();
    if (!startup.run())
        return 1;
    return startup.exec();
}
