#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

// Prepares the embedded Chromium of the configuration page; call it before the
// QApplication is made. Chromium refuses to start as root with its sandbox, so the
// sandbox is turned off for root only. Without a display (the "offscreen" platform of
// tests and screenshots) there is no GPU to use and pages are drawn in software. Flags
// the user already set are kept.
inline void prepareWebEngineEnvironment()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto add = [&flags](const QByteArray &flag) {
        if (!flags.contains(flag))
            flags += (flags.isEmpty() ? "" : " ") + flag;
    };
    if (::geteuid() == 0) {
        add("--no-sandbox");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        add("--disable-gpu");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    if (!flags.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
