#pragma once

#include <QDateTime>
#include <QString>

// The name of a backup file: the login name, the local time "yyyy-MM-dd-hh.mm.ss" and
// ".celoraonesettings", e.g. "ana2024-05-17-14.03.59.celoraonesettings". Characters of
// the login name that could lead out of the backups folder or garble the name ("/", "\",
// "..", control characters) are replaced by "_".
QString backupFileName(const QString &loginName, const QDateTime &savedAt);

// The extension every backup file carries.
inline constexpr char backupFileExtension[] = ".celoraonesettings";
