/*
 * Gives IniFile its disk behaviour. Each read loads and parses the whole file through IniText and
 * looks up one value, and each write loads, edits and saves the whole file. The integer and
 * boolean reads and writes go through the string ones, so all of them share the same lookup and
 * the same text form.
 */
#include "app/IniFile.h"

#include "app/IniText.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> lookup(const QString &path, const QString &section, const QString &key)
{
    const auto loaded = IniText::readFile(path);
    // An unreadable file behaves like a missing one: the caller gets its fallback.
    if (!loaded)
        return std::nullopt;
    return loaded->value(section, key);
}

} // namespace

std::optional<int> IniFile::parseInteger(const QString &text)
{
    bool ok = false;
    int value = 0;
    // "0x1F" and "$1F" give 31, while "1F" and "-0x1F" yield nullopt.
    if (text.startsWith(u"0x"_s, Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else if (text.startsWith(u'$'))
        value = text.mid(1).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::isReadable() const
{
    return !QFile::exists(m_path) || IniText::readFile(m_path).has_value();
}

QStringList IniFile::ignoredLines() const
{
    const auto loaded = IniText::readFile(m_path);
    return loaded ? loaded->ignoredLines() : QStringList();
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &fallback) const
{
    return lookup(m_path, section, key).value_or(fallback);
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const auto text = lookup(m_path, section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

bool IniFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    // The fallback goes in as 1 or 0, so a missing key returns it unchanged; "2" reads as true and
    // "yes" as the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    IniText file;
    // An existing file that cannot be read stops the write, rather than being replaced by a file
    // holding only the new key.
    if (QFile::exists(m_path)) {
        auto loaded = IniText::readFile(m_path);
        if (!loaded)
            return false;
        file = std::move(*loaded);
    }
    if (!file.set(section, key, value))
        return false;
    QSaveFile out(m_path);
    // QSaveFile writes a temporary file and renames it on commit; where the folder does not allow
    // that, the fallback writes the file in place.
    out.setDirectWriteFallback(true); // a read-only folder with a writable file
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(file.bytes());
    return out.commit();
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    // Booleans are stored as 1 and 0, which readBool reads back.
    return writeString(section, key, value ? u"1"_s : u"0"_s);
}
