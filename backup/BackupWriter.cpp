#include "backup/BackupWriter.h"

#include "app/UserDataFolder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupFileName.h"
#include "backup/BackupSnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// A missing backups folder is made for its user only; the folders above it are made as
// usual, and a folder that exists keeps the permissions its owner gave it.
bool makeOwnerOnlyFolder(const QDir &dir)
{
    if (dir.exists())
        return true;
    const QString path = dir.absolutePath();
    const QFileInfo info(path);
    // Another writer may make it meanwhile.
    return QDir().mkpath(info.absolutePath()) &&
           (QDir().mkdir(path, kOwnerOnlyFile | QFile::ExeOwner) || QDir(path).exists());
}

} // namespace

BackupResult writeBackupFile(const BackupSnapshot &snapshot, const QString &folder)
{
    BackupResult result;
    const QDir dir(folder);
    result.path = dir.filePath(backupFileName(snapshot.user, snapshot.savedAt));
    if (!makeOwnerOnlyFolder(dir)) {
        result.error = u"the folder "_s + dir.path() + u" could not be created"_s;
        return result;
    }
    const QByteArray content = renderBackupDocument(snapshot);
    QSaveFile file(result.path);
    // The file holds the login and the password's digest: its user only may read it. The
    // permissions are set before anything is written, and a file it replaces does not
    // hand its own on.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnlyFile) ||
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
