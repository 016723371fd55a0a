/*
 * Keeps the images folder in one function-local static, filled from the program folder on first
 * use unless setFolder set one, and builds picture paths and loads pictures under it.
 */
#include "ui/controls/ControlPictures.h"

#include "app/ProgramFolder.h"

#include <QFileInfo>

namespace ControlPictures {

namespace {
QString &folderSetting()
{
    static QString value;
    return value;
}
} // namespace

QString folder()
{
    QString &value = folderSetting();
    // A folder set to empty also falls back to this default.
    if (value.isEmpty())
        value = programFolder() + QStringLiteral("images/");
    return value;
}

void setFolder(const QString &newFolder)
{
    QString value = newFolder;
    // Adds the trailing slash so path() can append names directly: "pics" becomes "pics/".
    if (!value.isEmpty() && !value.endsWith(QLatin1Char('/')))
        value += QLatin1Char('/');
    folderSetting() = value;
}

QString path(const QString &relative)
{
    QString name = relative;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder() + name;
}

QPixmap fixed(const QString &relative)
{
    return QPixmap(path(relative));
}

bool loadIcon(const QString &file, QPixmap &target)
{
    const QString full = path(QStringLiteral("icones/") + file);
    // A missing or unnamed file leaves target untouched; so does an unreadable one below.
    if (file.isEmpty() || !QFileInfo(full).isFile())
        return false;
    QPixmap loaded(full);
    if (loaded.isNull())
        return false;
    target = loaded;
    return true;
}

} // namespace ControlPictures
