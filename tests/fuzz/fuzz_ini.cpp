// fuzz-links: kivo_app
// Feeds arbitrary bytes as a settings file: reads must never fail, and a change that the
// module accepts must read back exactly, in memory and after a rewrite of the file's
// bytes, whatever the file held before. Works in memory: the file functions only load
// and save these bytes.
#include "app/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    IniText ini = IniText::parse(bytes);
    // Names taken from the input itself reach sections and keys that really exist.
    const QString firstLine = QString::fromLatin1(bytes.left(bytes.indexOf('\n')));
    const QString names[] = {u"SIST"_s, firstLine.trimmed(), firstLine.mid(1, 6).trimmed()};
    for (const QString &section : names) {
        for (const QString &key : names) {
            ini.value(section, key);
            if (!ini.set(section, key, u"fuzz value"_s))
                continue;
            if (ini.value(section, key) != u"fuzz value"_s ||
                IniText::parse(ini.bytes()).value(section, key) != u"fuzz value"_s)
                std::abort();
        }
    }
    return 0;
}
