#pragma once

#include "tests/support/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

// Saves, with the other test pictures, a message box showing a text that a test recorded
// instead of showing it, so that the message can be looked at as the user sees it.
inline void saveMessageShot(QWidget *parent, const QString &text, QMessageBox::Icon icon,
                            const QString &name)
{
    QMessageBox box(icon, parent->window()->windowTitle(), text, QMessageBox::Ok, parent);
    box.show();
    QApplication::processEvents();
    const QString folder = TestPaths::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    box.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}
