#pragma once

#include "app/ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

// A temporary program folder for the settings tests; the program folder is restored
// when it goes away.
class TempProgramFolder
{
public:
    TempProgramFolder() { setProgramFolder(m_dir.path()); }
    ~TempProgramFolder() { setProgramFolder({}); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    QTemporaryDir m_dir;
};
