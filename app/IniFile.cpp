#include "app/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Loaded
{
    QStringList lines; // without line terminators
    bool crlf = false;
    bool bom = false;
};

std::optional<Loaded> load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    Loaded result;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        result.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    result.crlf = text.contains(u"\r\n"_s);
    result.lines = text.split(u'\n');
    for (QString &line : result.lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A final line terminator leaves one empty piece behind; it is not a line.
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

// The section name of a header line, or nullopt when the line is not a header.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or nullopt for blank, comment and other lines.
std::optional<QString> keyName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return std::nullopt;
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

std::optional<QString> lookup(const QString &path, const QString &section, const QString &key)
{
    const auto loaded = load(path);
    if (!loaded)
        return std::nullopt;
    const auto range = findSection(loaded->lines, section);
    if (!range)
        return std::nullopt;
    const auto at = findKey(loaded->lines, range->first, range->second, key);
    if (!at)
        return std::nullopt;
    const QString &line = loaded->lines.at(*at);
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    int value = 0;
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

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::isReadable() const
{
    return !QFile::exists(m_path) || load(m_path).has_value();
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
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A key line must not read back as a header or a comment.
    const QString trimmedKey = key.trimmed();
    if (hasLineBreak(section) || section.contains(u']') || hasLineBreak(key) ||
        key.contains(u'=') || trimmedKey.isEmpty() || trimmedKey.startsWith(u'[') ||
        trimmedKey.startsWith(u';') || hasLineBreak(value))
        return false;

    Loaded file;
    if (QFile::exists(m_path)) {
        auto loaded = load(m_path);
        if (!loaded)
            return false;
        file = std::move(*loaded);
    }
    QStringList &lines = file.lines;
    if (const auto range = findSection(lines, section)) {
        if (const auto at = findKey(lines, range->first, range->second, key)) {
            const QString &line = lines.at(*at);
            lines[*at] = line.left(line.indexOf(u'=') + 1) + value;
        } else {
            // After the section's last non-blank line, so that blank separators stay
            // in front of the next section.
            qsizetype insertAt = range->second;
            while (insertAt > range->first && lines.at(insertAt - 1).trimmed().isEmpty())
                --insertAt;
            lines.insert(insertAt, key + u'=' + value);
        }
    } else {
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value);
    }

    const QString newline = file.crlf ? u"\r\n"_s : u"\n"_s;
    QByteArray bytes = file.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += (lines.join(newline) + newline).toUtf8();
    QSaveFile out(m_path);
    out.setDirectWriteFallback(true); // a read-only folder with a writable file
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    return out.commit();
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? u"1"_s : u"0"_s);
}
