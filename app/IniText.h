#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The text of an INI settings file, read and changed in memory: the lines, and whether
// the file used CR LF line ends and a byte-order mark, so a rewrite keeps both. Section
// and key names match without regard to case; the first matching section and the first
// matching key in it win.
class IniText
{
public:
    // Reads UTF-8, or Latin-1 when the bytes are not valid UTF-8 (as older installations
    // wrote the files).
    static IniText parse(QByteArray bytes);
    // Reads and parses a file; nullopt when it cannot be opened (missing or unreadable).
    static std::optional<IniText> readFile(const QString &path);

    // The value of a key, without the blanks around it; nullopt when the section or the
    // key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Every section in file order with its keys and values in file order, as value()
    // reads them; the lines before the first section belong to none and are left out.
    struct Section
    {
        QString name;
        QList<std::pair<QString, QString>> entries;
    };
    QList<Section> sections() const;
    // Sets a key, adding the section or key when missing. False, with nothing changed,
    // when a name or value would break the line structure (a line break, "=" in a key or
    // a key that would read as a header or comment, "]" in a section name).
    bool set(const QString &section, const QString &key, const QString &value);
    // The file's bytes in UTF-8, with the line ends and byte-order mark it was read with.
    QByteArray bytes() const;

    // No setting is this long: a longer line is kept in the file but read as nothing.
    static constexpr qsizetype MaxLineLength = 65536;
    // One text per line that reading skips: too long, or neither blank, comment, section
    // header nor "key=value" (a file cut off in the middle of a line, say).
    QStringList ignoredLines() const;

private:
    QStringList m_lines; // without line terminators
    bool m_crlf = false;
    bool m_bom = false;
};
