/*
 * Arms a one-shot timer that, when KIVO_SCREENSHOT names a file, saves a picture of the shown
 * window there and then calls the given exit with the outcome.
 */
#include "ui/ScreenshotOnStart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace ScreenshotOnStart {

void arm(std::function<void(int code)> exit, int delayMs)
{
    const QString path = qEnvironmentVariable("KIVO_SCREENSHOT");
    if (path.isEmpty())
        return;
    QTimer::singleShot(delayMs, qApp, [path, exit = std::move(exit)] {
        // The active window comes first; without one, the first visible top-level widget is taken.
        QWidget *shown = QApplication::activeWindow();
        if (!shown) {
            const auto windows = QApplication::topLevelWidgets();
            for (QWidget *candidate : windows) {
                if (candidate->isVisible()) {
                    shown = candidate;
                    break;
                }
            }
        }
        // Code 1 also stands for no window found, so a run with nothing shown still ends, as
        // failed.
        int code = 1;
        if (shown) {
            // Creates the target's folder first, so a path into a new folder can be saved.
            QDir().mkpath(QFileInfo(path).absolutePath());
            code = shown->grab().save(path) ? 0 : 1;
            std::fprintf(stderr, "screenshot of %s saved to %s\n", qPrintable(shown->objectName()),
                         qPrintable(path));
        }
        exit(code);
    });
}

} // namespace ScreenshotOnStart
