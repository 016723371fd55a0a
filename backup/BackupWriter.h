#pragma once

#include <QString>

struct BackupSnapshot;

// How a backup write ended: the file's path, and on failure a readable reason.
struct BackupResult
{
    bool written = false;
    QString path;
    QString error;
};

// Writes the backup file into folder (made when missing). The content goes to a
// temporary file beside the target that is renamed over it once complete, so an
// interrupted write never leaves half a backup and an older file of the same name stays
// until the new one is whole. Any thread: it only reads the snapshot.
BackupResult writeBackupFile(const BackupSnapshot &snapshot, const QString &folder);

// The backups folder of the program: "backups/" in the folder where the program writes
// its user's data. Main thread.
QString programBackupsFolder();
