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
    if (!dir.mkpath(u"."_s)) {
        result.error = u"the folder "_s + dir.path() + u" could not be created"_s;
        return result;
    }
    const QByteArray content = renderBackupDocument(snapshot);
    QSaveFile file(result.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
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
