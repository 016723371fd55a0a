/*
 * Decides where per-user files go and prepares their folders. writableFolder uses the program
 * folder unless it counts as shared, and then falls back to the user's data folder. writableFile
 * builds paths under that folder and creates their parent folders. makeOwnerOnlyFolder creates a
 * folder only its user may enter.
 */
#include "app/UserDataFolder.h"

#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

bool programFolderIsShared(const QString &folder)
{
    // The marker name is appended straight to the folder text, just as writableFile appends names,
    // so the folder text is taken to end with a separator.
    return !QFileInfo(folder).isWritable() ||
           QFileInfo::exists(folder + QLatin1String(sharedProgramFolderMarker));
}

} // namespace

QString writableFolder()
{
    const QString folder = programFolder();
    if (!programFolderIsShared(folder))
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/kivo-config/"_s;
}

QString writableFile(const QString &relativeName)
{
    QString name = relativeName;
    name.replace(u'\\', u'/');
    const QString path = writableFolder() + name;
    // The result of mkpath is not checked; a folder that could not be made shows up only when the
    // caller opens the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

bool makeOwnerOnlyFolder(const QString &path)
{
    const QString folder = QDir(path).absolutePath();
    if (QDir(folder).exists())
        return true;
    // Another writer may make it meanwhile.
    return QDir().mkpath(QFileInfo(folder).absolutePath()) &&
           (QDir().mkdir(folder, ownerOnlyFile | QFile::ExeOwner) || QDir(folder).exists());
}
