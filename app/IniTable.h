#pragma once

#include <QHash>
#include <QString>

#include <optional>

class IniText;

// A settings file read once into memory: looked up with the rules of IniFile (section
// and key names without regard to case, the first section and the first key of a name
// win, a missing section or key yields the fallback), without going back to the disk.
// A value: copies share the table.
class IniTable
{
public:
    // The table of no file: every read yields its fallback.
    IniTable() = default;
    explicit IniTable(const IniText &text);
    // The table of the file; the empty table when it is missing or cannot be read.
    static IniTable readFile(const QString &path);

    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // A value that IniFile::parseInteger does not take yields the fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;
    bool readBool(const QString &section, const QString &key, bool fallback) const;

private:
    // Section name, then key name, both case-folded.
    QHash<QString, QHash<QString, QString>> m_sections;
};
