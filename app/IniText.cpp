/*
 * Holds a settings file as its list of lines, so a write changes one line and leaves comments,
 * blank lines, order and unknown lines as they were. parse splits the bytes into lines and
 * remembers the byte-order mark and the CRLF style; value and set find the first matching section
 * and key by scanning the lines; bytes joins them back in the remembered style. sections gives the
 * parsed view that IniTable builds from.
 */
#include "app/IniText.h"

#include <QFile>
#include <QStringDecoder>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The section name of a header line, or nullopt when the line is not a header.
std::optional<QString> sectionName(const QString &line)
{
    // Lines longer than MaxLineLength are neither headers nor keys, so every reading skips them
    // and ignoredLines lists them.
    if (line.size() > IniText::MaxLineLength)
        return std::nullopt;
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    // Text after ']' is dropped, and a header without ']' still counts: "[Main" names Main, and "[
    // A ]x" names A.
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or nullopt for blank, comment and other lines.
std::optional<QString> keyName(const QString &line)
{
    if (line.size() > IniText::MaxLineLength)
        return std::nullopt;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return std::nullopt;
    // The key is everything before the first '=', so a value may hold more of them: "k = a=b"
    // gives key k and value a=b.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

// The lines [first, end) of the first section with that name; nullopt when absent.
std::optional<std::pair<qsizetype, qsizetype>> findSection(const QStringList &lines,
                                                           const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines.at(i));
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        // A section ends at the next header of any name, so keys under a later header of the same
        // name are never found.
        while (end < lines.size() && !sectionName(lines.at(end)))
            ++end;
        return std::pair{i + 1, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const QStringList &lines, qsizetype first, qsizetype end,
                                 const QString &key)
{
    for (qsizetype i = first; i < end; ++i) {
        const auto name = keyName(lines.at(i));
        if (name && sameName(*name, key))
            return i;
    }
    return std::nullopt;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

IniText IniText::parse(QByteArray bytes)
{
    IniText result;
    // The byte-order mark is stripped before decoding and remembered, so bytes() writes it back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.m_bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 makes the whole file Latin-1, so each byte becomes one character.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // One CRLF anywhere makes every line end in CRLF when the file is written back.
    result.m_crlf = text.contains(u"\r\n"_s);
    result.m_lines = text.split(u'\n');
    for (QString &line : result.m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A final line terminator leaves one empty piece behind; it is not a line.
    if (!result.m_lines.isEmpty() && result.m_lines.last().isEmpty())
        result.m_lines.removeLast();
    return result;
}

std::optional<IniText> IniText::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

QList<IniText::Section> IniText::sections() const
{
    QList<Section> sections;
    for (const QString &line : m_lines) {
        if (const auto name = sectionName(line)) {
            sections.append({*name, {}});
            continue;
        }
        const auto key = keyName(line);
        // Key lines before the first header belong to no section and are left out.
        if (key && !sections.isEmpty())
            sections.last().entries.append({*key, line.mid(line.indexOf(u'=') + 1).trimmed()});
    }
    return sections;
}

std::optional<QString> IniText::value(const QString &section, const QString &key) const
{
    const auto range = findSection(m_lines, section);
    if (!range)
        return std::nullopt;
    const auto at = findKey(m_lines, range->first, range->second, key);
    if (!at)
        return std::nullopt;
    const QString &line = m_lines.at(*at);
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

bool IniText::set(const QString &section, const QString &key, const QString &value)
{
    // A key line must not read back as a header or a comment.
    const QString trimmedKey = key.trimmed();
    if (hasLineBreak(section) || section.contains(u']') || hasLineBreak(key) ||
        key.contains(u'=') || trimmedKey.isEmpty() || trimmedKey.startsWith(u'[') ||
        trimmedKey.startsWith(u';') || hasLineBreak(value))
        return false;

    // Names match without regard to case, so an existing "[MAIN]" takes a key set for "Main" and
    // keeps its own spelling.
    if (const auto range = findSection(m_lines, section)) {
        if (const auto at = findKey(m_lines, range->first, range->second, key)) {
            const QString &line = m_lines.at(*at);
            // Everything up to and including the '=' is kept, so the key's spelling and the blanks
            // before '=' stay the same.
            m_lines[*at] = line.left(line.indexOf(u'=') + 1) + value;
        } else {
            // After the section's last non-blank line, so that blank separators stay
            // in front of the next section.
            qsizetype insertAt = range->second;
            while (insertAt > range->first && m_lines.at(insertAt - 1).trimmed().isEmpty())
                --insertAt;
            m_lines.insert(insertAt, key + u'=' + value);
        }
    } else {
        // A new section goes at the end, with no blank line before it.
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + value);
    }
    return true;
}

QStringList IniText::ignoredLines() const
{
    QStringList ignored;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (line.size() > MaxLineLength) {
            ignored.append(u"line %1 of %2 characters"_s.arg(i + 1).arg(line.size()));
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || sectionName(line) || keyName(line))
            continue;
        // Other lines show their number counted from 1 and at most 40 characters of their trimmed
        // text.
        ignored.append(u"line %1 \"%2\""_s.arg(i + 1).arg(trimmed.left(40)));
    }
    return ignored;
}

QByteArray IniText::bytes() const
{
    const QString newline = m_crlf ? u"\r\n"_s : u"\n"_s;
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    // A terminator follows the last line too, so a file read without one gains it, and an empty
    // line list writes a single newline.
    bytes += (m_lines.join(newline) + newline).toUtf8();
    return bytes;
}
