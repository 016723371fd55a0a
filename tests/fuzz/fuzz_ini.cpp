// fuzz-links: kivo_app
// Feeds arbitrary bytes as a settings file: reads must never fail, and a write that the
// module accepts must read back exactly, whatever the file held before.
#include "app/IniFile.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(bytes);
    file.close();

    IniFile ini(file.fileName());
    // Names taken from the input itself reach sections and keys that really exist.
    const QString firstLine = QString::fromLatin1(bytes.left(bytes.indexOf('\n')));
    const QString names[] = {u"SIST"_s, firstLine.trimmed(), firstLine.mid(1, 6).trimmed()};
    for (const QString &section : names) {
        for (const QString &key : names) {
            ini.readString(section, key, {});
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, false);
            if (ini.writeString(section, key, u"fuzz value"_s) &&
                ini.readString(section, key, {}) != u"fuzz value"_s)
                std::abort();
        }
    }
    return 0;
}
