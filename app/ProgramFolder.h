#pragma once

#include <QString>

// The folder beside the program where the settings, message and data files live, with a
// trailing "/". It is the executable's folder unless set otherwise (tests and kivoctl's
// --program-dir point it elsewhere). Set it on the main thread before anything reads it.
QString programFolder();
void setProgramFolder(const QString &folder);

// Settings values name files with "\" as the separator; on disk it is "/".
QString programFile(const QString &relativeName);
