/*
 * Keeps the converter library's path, which any thread may change under a lock, and calls the
 * library's uniIR entry point on a raw signal, passing the caller's buffers straight to it. The
 * path is read afresh on each call, so a path set later applies to the next conversion.
 */
#include "lan/ir/IrConverterCall.h"

#include "app/UserDataFolder.h"
#include "app/UserInteraction.h"

#include <QLibrary>
#include <QMutex>

namespace {

using UniIrFunction = int (*)(const unsigned char *, unsigned short *, int *);

QMutex pathMutex;
QString configuredPath;

} // namespace

QString irConverterLibraryPath()
{
    {
        QMutexLocker lock(&pathMutex);
        // An empty configured path means none was set, so the default in the writable folder
        // applies.
        if (!configuredPath.isEmpty())
            return configuredPath;
    }
    return writableFolder() + QStringLiteral("libuniir.so");
}

void setIrConverterLibraryPath(const QString &path)
{
    QMutexLocker lock(&pathMutex);
    configuredPath = path;
}

int UniVexcIr(const QByteArray &Sinal, QList<quint16> &hexir, int &length, UserInteraction *ui)
{
    // Resolved on every call: a library unpacked after a failed attempt is found later.
    const auto uniIR =
        reinterpret_cast<UniIrFunction>(QLibrary::resolve(irConverterLibraryPath(), "uniIR"));
    if (!uniIR) {
        length = 0;
        if (ui)
            ui->showMessage(QString::fromLatin1(irConverterMissingText), MessageIcon::None);
        return 0;
    }
    return uniIR(reinterpret_cast<const unsigned char *>(Sinal.constData()),
                 reinterpret_cast<unsigned short *>(hexir.data()), &length);
}
