/*
 * Starts the Qt application. It prepares the web engine environment before QApplication exists,
 * sends termination signals and the start-up screenshot's exit through KivoStartup, then runs its
 * event loop.
 */
#include "app/TerminationSignals.h"
#include "ui/ScreenshotOnStart.h"
#include "ui/main/WebEngineEnvironment.h"
#include "ui/startup/KivoStartup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    KivoStartup startup;
    const TerminationSignals termination([&startup](int signal) { startup.endOnSignal(signal); });
    ScreenshotOnStart::arm([&startup](int code) { startup.requestExit(code); });
    if (!startup.run())
        return 1;
    return startup.exec();
}
