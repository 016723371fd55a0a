/*
 * Keeps one optional folder override; when it is empty, the executable's folder is used.
 */
#include "app/ProgramFolder.h"

#include <QCoreApplication>

namespace {

QString &storedFolder()
{
    static QString folder;
    return folder;
}

QString withTrailingSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString programFolder()
{
    if (storedFolder().isEmpty())
        return withTrailingSlash(QCoreApplication::applicationDirPath());
    return storedFolder();
}

void setProgramFolder(const QString &folder)
{
    // An empty argument clears the override, returning to the executable's folder.
    storedFolder() = folder.isEmpty() ? QString() : withTrailingSlash(folder);
}

QString programFile(const QString &relativeName)
{
    QString name = relativeName;
    // For example "data\x.ini" becomes the folder plus "data/x.ini".
    name.replace(u'\\', u'/');
    return programFolder() + name;
}
