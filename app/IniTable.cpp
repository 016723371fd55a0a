/*
 * Builds an in-memory lookup from a parsed IniText. Names are case-folded once at construction, so
 * each read costs two hash lookups, and integer parsing is taken from IniFile so that both classes
 * read numbers alike.
 */
#include "app/IniTable.h"

#include "app/IniFile.h"
#include "app/IniText.h"

IniTable::IniTable(const IniText &text)
{
    for (const IniText::Section &section : text.sections()) {
        const QString name = section.name.toCaseFolded();
        if (m_sections.contains(name))
            continue; // only the first section of a name is ever read
        // operator[] creates the entry even for a section without keys, so an empty first section
        // still hides later sections of the same name.
        QHash<QString, QString> &keys = m_sections[name];
        for (const auto &[key, value] : section.entries) {
            const QString folded = key.toCaseFolded();
            if (!keys.contains(folded)) // the first key of a name wins
                keys.insert(folded, value);
        }
    }
}

IniTable IniTable::readFile(const QString &path)
{
    const std::optional<IniText> text = IniText::readFile(path);
    // The IniText is needed only while the constructor copies it into the hashes.
    return text ? IniTable(*text) : IniTable();
}

std::optional<QString> IniTable::value(const QString &section, const QString &key) const
{
    // The asked names are folded in the same way as the stored ones, so "Main" and "MAIN" find the
    // same section.
    const auto keys = m_sections.constFind(section.toCaseFolded());
    if (keys == m_sections.cend())
        return std::nullopt;
    const auto found = keys->constFind(key.toCaseFolded());
    if (found == keys->cend())
        return std::nullopt;
    return *found;
}

QString IniTable::readString(const QString &section, const QString &key,
                             const QString &fallback) const
{
    return value(section, key).value_or(fallback);
}

int IniTable::readInteger(const QString &section, const QString &key, int fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return IniFile::parseInteger(*text).value_or(fallback);
}

bool IniTable::readBool(const QString &section, const QString &key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}
