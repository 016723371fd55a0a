#include "ui/startup/IrConverterLibrary.h"

#include <QFile>
#include <QSaveFile>

bool extractIrConverterLibrary(const QString &source, const QString &folder)
{
    const QString target = folder + QLatin1String(irConverterLibraryName);
    if (QFile::exists(target))
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Written whole or not at all, so a half-written library is never loaded.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(in.readAll());
    return out.commit();
}
