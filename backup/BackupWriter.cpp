#include "backup/BackupWriter.h"

#include "app/UserDataFolder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupFileName.h"
#include "backup/BackupSnapshot.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

BackupResult writeBackupFile(const BackupSnapshot &snapshot, const QString &folder)
{
    BackupResult result;
    const QDir dir(folder);
    result.path = dir.filePath(backupFileName(snapshot.user, snapshot.savedAt));
    if (!makeOwnerOnlyFolder(dir.path())) {
        result.error = u"the folder "_s + dir.path() + u" could not be created"_s;
        return result;
    }
    const QByteArray content = renderBackupDocument(snapshot);
    QSaveFile file(result.path);
    // The file holds the login and the password's digest: its user only may read it. The
    // permissions are set before anything is written, and a file it replaces does not
    // hand its own on.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnlyFile) ||
        file.write(content) != content.size() || !file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.written = true;
    return result;
}

QString programBackupsFolder()
{
    return writableFolder() + u"backups/"_s;
}
