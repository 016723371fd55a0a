#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One INI settings file with the semantics of the classic profile-file functions:
// section and key names match without regard to case, the first matching section and
// the first matching key in it win, a missing file, section or key yields the default,
// and a write creates whatever is missing. Values are taken literally apart from the
// blanks around them: no quotes are removed and nothing is unescaped.
//
// Nothing is cached and the file is never held open: every read loads the file anew and
// every write rewrites it at once. Files are read as UTF-8 (a file that is not valid
// UTF-8 is read as Latin-1, as older installations wrote it) and written as UTF-8.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // False when the file exists but cannot be read; a missing file is not an error.
    bool isReadable() const;
    // The lines that reading skips (see IniText::ignoredLines); none for a missing file.
    QStringList ignoredLines() const;

    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // Decimal with an optional sign, or hexadecimal after "0x" or "$"; anything else,
    // including a number that does not fit, yields the fallback.
    int readInteger(const QString &section, const QString &key, int fallback) const;
    // Any non-zero integer is true.
    bool readBool(const QString &section, const QString &key, bool fallback) const;
    // How readInteger reads a value: nullopt for anything that is not such a number.
    static std::optional<int> parseInteger(const QString &text);

    // Each write returns false when the file cannot be written or when a name or value
    // would break the file's line structure (a line break, "=" in a key or a key that
    // would read as a header or comment, "]" in a section name); the file is then left
    // as it was.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

private:
    QString m_path;
};
