#pragma once

// What the benchmarks of the whole desktop program share: a private copy of the built
// program folder, start-up options that keep the LAN link on loopback, and the process's
// memory figures.

#include "ui/startup/KivoStartup.h"

#include <QByteArray>
#include <QString>

// Copies the program folder `from` into `to`, without the program and kivoctl binaries.
void copyProgramFolder(const QString &from, const QString &to);

// Start-up options whose LAN link listens and sends on loopback only: broadcasts go to the
// discard port, where nothing listens. Message boxes are not shown; they answer Ok, or No
// to a question.
StartupOptions loopbackStartupOptions(const QString &irConverterSource);

// A line of /proc/self/status ("VmRSS", "VmHWM") in MiB; 0 when it cannot be read.
double statusMiB(const QByteArray &key);
