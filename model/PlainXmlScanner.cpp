// The quick path of the XML readers: a strict reader for plain UTF-8 documents (elements,
// attributes, namespaces, character and entity references, CDATA, comments). Service
// answers carry their payload as one long escaped text, which this reads several times
// faster than Qt's general reader. Anything it does not fully check is declined, never
// guessed: the full reader then decides, so both paths agree on every document this one
// accepts.

#include "model/PlainXmlScanner.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

constexpr int maxDepth = 256;
constexpr QStringView xmlnsName = u"xmlns";
constexpr QStringView xmlPrefix = u"xml";
constexpr QStringView xmlNamespace = u"http://www.w3.org/XML/1998/namespace";
constexpr QStringView xmlnsNamespace = u"http://www.w3.org/2000/xmlns/";

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Characters XML allows at all (surrogate pairs stand for the planes above).
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool hasOnlyXmlChars(QStringView text)
{
    // Control characters are below 0x20; adding 2 wraps U+FFFE and U+FFFF to 0 and 1, so one
    // comparison finds every candidate. 16-bit arithmetic, no early exit and no branches let
    // the loop take several characters at once.
    const char16_t *const units = text.utf16();
    std::uint16_t bad = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::uint16_t u = units[i];
        const bool candidate = std::uint16_t(u + 2) < 0x22;
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD;
        bad |= std::uint16_t(candidate & !allowed);
    }
    return bad == 0;
}

// Whether a character of text or of an attribute value may stand for something else or
// be out of place; most characters are copied as they are.
constexpr auto decodingTable = [] {
    std::array<bool, 128> table{};
    for (const char c : {'&', '<', ']', '\r', '\n', '\t'})
        table[std::size_t(c)] = true;
    return table;
}();

bool mayNeedDecoding(char16_t c)
{
    return c < 128 && decodingTable[c];
}

// Equality of short names, inline: most differ in length or in their first character.
bool same(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether `name` is `word`, compared inline: escaped payloads hold several references
// per row.
template <std::size_t N>
bool spells(QStringView name, const char16_t (&word)[N])
{
    if (name.size() != qsizetype(N - 1))
        return false;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (name[qsizetype(i)] != word[i])
            return false;
    return true;
}

// The character of a predefined entity; null for any other name.
QChar predefinedEntity(QStringView name)
{
    return spells(name, u"quot")   ? QChar(u'"')
           : spells(name, u"lt")   ? QChar(u'<')
           : spells(name, u"gt")   ? QChar(u'>')
           : spells(name, u"amp")  ? QChar(u'&')
           : spells(name, u"apos") ? QChar(u'\'')
                                   : QChar();
}

// Appends text with line ends made "\n", as XML requires.
void appendNormalised(QString &out, QStringView text)
{
    if (!text.contains(u'\r')) {
        out += text;
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != u'\n')
            out += u'\n';
    }
}

class Scanner
{
public:
    Scanner(QStringView text, XmlScanSink &sink) : m_s(text), m_sink(sink) {}

    bool run()
    {
        return declaration() && misc() && startsWith(u"<") && element(0) && misc() &&
               m_i == m_s.size();
    }

private:
    struct RawAttribute
    {
        QStringView name;
        qsizetype colon = -1; // where the prefix ends, if there is one
        QStringView value;    // as written, or a slice of m_decoded once decoded
        qsizetype decodedAt = -1;
        qsizetype decodedSize = 0;
    };

    bool startsWith(QStringView prefix) const { return m_s.sliced(m_i).startsWith(prefix); }
    QChar at(qsizetype i) const { return i < m_s.size() ? m_s[i] : QChar(); }

    bool skipSpace()
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && isSpace(m_s[m_i]))
            ++m_i;
        return m_i > start;
    }

    // The XML declaration, if any: version 1.0, then optionally UTF-8 and standalone.
    bool declaration()
    {
        if (!startsWith(u"<?xml") || !(isSpace(at(m_i + 5)) || at(m_i + 5) == u'?'))
            return !startsWith(u"<?");
        m_i += 5;
        enum Found { Absent, Good, Bad };
        // One pseudo-attribute: whitespace, its name, '=' and a quoted value.
        const auto item = [this](QStringView name, const auto &valid) {
            const qsizetype start = m_i;
            if (!skipSpace() || !startsWith(name)) {
                m_i = start;
                return Absent;
            }
            m_i += name.size();
            skipSpace();
            if (at(m_i) != u'=')
                return Bad;
            ++m_i;
            skipSpace();
            const QChar quote = at(m_i);
            const qsizetype close =
                quote == u'"' || quote == u'\'' ? m_s.indexOf(quote, m_i + 1) : -1;
            if (close < 0)
                return Bad;
            const QStringView value = m_s.sliced(m_i + 1, close - m_i - 1);
            m_i = close + 1;
            return valid(value) ? Good : Bad;
        };
        if (item(u"version", [](QStringView v) { return v == u"1.0"; }) != Good ||
            item(u"encoding",
                 [](QStringView v) { return v.compare(u"utf-8", Qt::CaseInsensitive) == 0; }) ==
                Bad ||
            item(u"standalone", [](QStringView v) { return v == u"yes" || v == u"no"; }) == Bad)
            return false;
        skipSpace();
        if (!startsWith(u"?>"))
            return false;
        m_i += 2;
        return true;
    }

    // Whitespace and comments between top-level parts.
    bool misc()
    {
        for (;;) {
            skipSpace();
            if (!startsWith(u"<!--"))
                return !startsWith(u"<?") && !startsWith(u"<!");
            if (!comment())
                return false;
        }
    }

    bool comment()
    {
        const qsizetype end = m_s.indexOf(u"--", m_i + 4);
        if (end < 0 || at(end + 2) != u'>')
            return false;
        m_i = end + 3;
        return true;
    }

    // An ASCII name with at most one colon between two parts.
    bool name(QStringView &out, qsizetype &colonAt)
    {
        const qsizetype start = m_i;
        if (!isNameStart(at(m_i)))
            return false;
        bool colon = false;
        colonAt = -1;
        ++m_i;
        while (m_i < m_s.size() && (isNameChar(m_s[m_i]) || m_s[m_i] == u':')) {
            if (m_s[m_i] == u':') {
                if (colon || !isNameStart(at(m_i + 1)))
                    return false;
                colon = true;
                colonAt = m_i - start;
            }
            ++m_i;
        }
        // A name must end at markup or whitespace; anything else is outside the subset.
        const QChar next = at(m_i);
        if (!(isSpace(next) || next == u'>' || next == u'/' || next == u'='))
            return false;
        out = m_s.sliced(start, m_i - start);
        return true;
    }

    // Decodes the character or predefined entity reference at `at` ('&') into `out`;
    // returns the position after it, or -1 for anything else.
    qsizetype reference(qsizetype at, QChar *&out) const
    {
        const QChar *const data = m_s.data();
        qsizetype end = at + 1;
        while (end < m_s.size() && end - at <= 10 && data[end] != u';')
            ++end;
        if (end >= m_s.size() || data[end] != u';')
            return -1;
        const QStringView name = m_s.sliced(at + 1, end - at - 1);
        if (const QChar named = predefinedEntity(name); !named.isNull()) {
            *out++ = named;
            return end + 1;
        }
        if (name.size() < 2 || name[0] != u'#')
            return -1;
        const bool hex = name[1] == u'x';
        const QStringView digits = name.sliced(hex ? 2 : 1);
        if (digits.isEmpty() || digits.size() > 7)
            return -1;
        char32_t code = 0;
        for (const QChar c : digits) {
            const int digit = c >= u'0' && c <= u'9'          ? c.unicode() - u'0'
                              : hex && c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                              : hex && c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                                              : -1;
            if (digit < 0)
                return -1;
            code = code * (hex ? 16 : 10) + char32_t(digit);
        }
        if (!isXmlChar(code))
            return -1;
        if (QChar::requiresSurrogates(code)) {
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
        } else {
            *out++ = QChar(char16_t(code));
        }
        return end + 1;
    }

    // Appends the decoded characters of [from, to) to `text`: references resolved, line
    // ends made "\n" (in attribute values every literal whitespace becomes a space).
    // False for anything outside plain character data. A reference never makes text
    // longer, so the raw length is room enough.
    bool decode(qsizetype from, qsizetype to, QString &text, bool attribute) const
    {
        const qsizetype start = text.size();
        text.resize(start + (to - from));
        QChar *out = text.data() + start;
        const QChar *const data = m_s.data();
        for (qsizetype i = from; i < to;) {
            const char16_t c = data[i].unicode();
            if (!mayNeedDecoding(c)) {
                *out++ = c;
                ++i;
                continue;
            }
            if (c == u'&') {
                i = reference(i, out);
                if (i < 0 || i > to)
                    return false;
                continue;
            }
            // "]]>" may stand in attribute values but not in character data.
            if (c == u'<' || (!attribute && c == u']' && i + 2 < to && data[i + 1] == u']' &&
                              data[i + 2] == u'>'))
                return false;
            if (c == u'\r') {
                // "\r\n" and a lone "\r" are one line end.
                *out++ = attribute ? u' ' : u'\n';
                i += i + 1 < to && data[i + 1] == u'\n' ? 2 : 1;
                continue;
            }
            *out++ = attribute && (c == u'\t' || c == u'\n') ? QChar(u' ') : data[i];
            ++i;
        }
        text.resize(out - text.constData());
        return true;
    }

    // Reads a quoted value; one with references or literal whitespace to normalise is
    // decoded to the end of m_decoded.
    bool attributeValue(RawAttribute &out)
    {
        const QChar quote = at(m_i);
        if (quote != u'"' && quote != u'\'')
            return false;
        const QChar *const data = m_s.data();
        qsizetype close = m_i + 1;
        bool plain = true; // nothing to decode or normalise
        for (; close < m_s.size() && data[close] != quote; ++close) {
            const char16_t c = data[close].unicode();
            plain = plain && c != u'&' && c != u'<' && c != u'\t' && c != u'\n' && c != u'\r';
        }
        if (close >= m_s.size())
            return false;
        const qsizetype from = m_i + 1;
        m_i = close + 1;
        out.value = m_s.sliced(from, close - from);
        if (plain)
            return true;
        out.decodedAt = m_decoded.size();
        if (!decode(from, close, m_decoded, true))
            return false;
        out.decodedSize = m_decoded.size() - out.decodedAt;
        return true;
    }

    // Resolves a prefix against the declarations in scope; false when undeclared.
    bool resolve(QStringView prefix, QStringView &uri) const
    {
        if (same(prefix, xmlPrefix)) {
            uri = xmlNamespace;
            return true;
        }
        for (auto it = m_namespaces.rbegin(); it != m_namespaces.rend(); ++it) {
            if (it->first == prefix) {
                uri = it->second;
                return true;
            }
        }
        uri = {};
        return prefix.isEmpty();
    }

    static bool declaresNamespace(const RawAttribute &attribute)
    {
        return attribute.colon < 0 ? same(attribute.name, xmlnsName)
                                   : attribute.colon == xmlnsName.size() &&
                                         attribute.name.first(attribute.colon) == xmlnsName;
    }

    static std::pair<QStringView, QStringView> split(QStringView qualified, qsizetype colon)
    {
        if (colon < 0)
            return {{}, qualified};
        return {qualified.first(colon), qualified.sliced(colon + 1)};
    }

    bool element(int depth)
    {
        if (depth > maxDepth)
            return false;
        ++m_i; // '<'
        QStringView qualified;
        qsizetype colon = -1;
        if (!name(qualified, colon))
            return false;

        // The element's attributes all reach the sink before its content is read, so one
        // buffer serves every level.
        std::vector<RawAttribute> &raw = m_raw;
        raw.clear();
        m_decoded.resize(0); // keeps its room, unlike clear()
        bool empty = false;
        for (;;) {
            const bool spaced = skipSpace();
            if (at(m_i) == u'/' && at(m_i + 1) == u'>') {
                m_i += 2;
                empty = true;
                break;
            }
            if (at(m_i) == u'>') {
                ++m_i;
                break;
            }
            // Filled in place: a finished copy costs more than the reading.
            RawAttribute &attribute = raw.emplace_back();
            if (!spaced || !name(attribute.name, attribute.colon))
                return false;
            skipSpace();
            if (at(m_i) != u'=')
                return false;
            ++m_i;
            skipSpace();
            // Repeated names are caught once the names are resolved (see start).
            if (!attributeValue(attribute))
                return false;
        }
        // Decoded values are sliced only now that m_decoded no longer grows.
        for (RawAttribute &attribute : raw)
            if (attribute.decodedAt >= 0)
                attribute.value =
                    QStringView(m_decoded).sliced(attribute.decodedAt, attribute.decodedSize);

        const std::size_t scope = m_namespaces.size();
        if (!declareNamespaces(raw, scope) || !start(qualified, colon, raw))
            return false;
        const bool ok = empty || content(qualified, depth);
        if (ok)
            m_sink.endElement();
        m_namespaces.resize(scope);
        return ok;
    }

    bool declareNamespaces(const std::vector<RawAttribute> &raw, std::size_t scope)
    {
        for (const RawAttribute &attribute : raw) {
            if (!declaresNamespace(attribute))
                continue;
            // xmlns="..." sets the default namespace, xmlns:p="..." declares p.
            const bool isDefault = attribute.colon < 0;
            const QStringView local =
                isDefault ? QStringView() : attribute.name.sliced(attribute.colon + 1);
            if (attribute.value == xmlNamespace || attribute.value == xmlnsNamespace)
                return false;
            if (!isDefault &&
                (attribute.value.isEmpty() || same(local, xmlPrefix) || same(local, xmlnsName)))
                return false;
            for (std::size_t i = scope; i < m_namespaces.size(); ++i)
                if (m_namespaces[i].first == local)
                    return false; // declared twice on one element
            m_namespaces.emplace_back(local, attribute.value.toString());
        }
        return true;
    }

    // Resolves the element's and its attributes' names and hands them to the sink.
    bool start(QStringView qualified, qsizetype colon, const std::vector<RawAttribute> &raw)
    {
        const auto [prefix, local] = split(qualified, colon);
        QStringView uri;
        if (same(prefix, xmlnsName) || !resolve(prefix, uri))
            return false;
        std::vector<ScannedAttribute> &resolved = m_resolved;
        resolved.clear();
        for (const RawAttribute &attribute : raw) {
            if (declaresNamespace(attribute))
                continue;
            // Each part goes straight to its place: building the views apart and copying
            // them over costs more than all of the reading.
            ScannedAttribute &scanned = resolved.emplace_back();
            scanned.qualifiedName = attribute.name;
            scanned.value = attribute.value;
            scanned.inDocument = attribute.decodedAt < 0;
            if (attribute.colon < 0) {
                scanned.localName = attribute.name;
            } else {
                scanned.localName = attribute.name.sliced(attribute.colon + 1);
                if (!resolve(attribute.name.first(attribute.colon), scanned.namespaceUri))
                    return false;
            }
            for (auto other = resolved.begin(); other + 1 != resolved.end(); ++other)
                if (same(other->localName, scanned.localName) &&
                    same(other->namespaceUri, scanned.namespaceUri))
                    return false;
        }
        m_sink.startElement(uri, local, resolved);
        return true;
    }

    bool content(QStringView qualified, int depth)
    {
        QString text;
        const auto flushText = [&] {
            if (!text.isEmpty())
                m_sink.text(std::move(text));
            text = QString();
        };
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i];
            if (c != u'<') {
                const qsizetype markup = m_s.indexOf(u'<', m_i);
                if (markup < 0 || !decode(m_i, markup, text, false))
                    return false;
                m_i = markup;
            } else if (at(m_i + 1) == u'/') {
                m_i += 2;
                if (!startsWith(qualified))
                    return false;
                m_i += qualified.size();
                skipSpace();
                if (at(m_i) != u'>')
                    return false;
                ++m_i;
                flushText();
                return true;
            } else if (at(m_i + 1) == u'!') {
                if (startsWith(u"<!--")) {
                    if (!comment())
                        return false;
                } else if (startsWith(u"<![CDATA[")) {
                    const qsizetype end = m_s.indexOf(u"]]>", m_i + 9);
                    if (end < 0)
                        return false;
                    appendNormalised(text, m_s.sliced(m_i + 9, end - m_i - 9));
                    m_i = end + 3;
                } else {
                    return false;
                }
            } else if (at(m_i + 1) == u'?') {
                return false;
            } else {
                flushText();
                if (!element(depth + 1))
                    return false;
            }
        }
        return false;
    }

    QStringView m_s;
    XmlScanSink &m_sink;
    qsizetype m_i = 0;
    std::vector<std::pair<QStringView, QString>> m_namespaces; // innermost last
    std::vector<RawAttribute> m_raw;
    std::vector<ScannedAttribute> m_resolved;
    QString m_decoded; // the current element's decoded attribute values
};

} // namespace

std::optional<QString> decodeUtf8Strictly(const QByteArray &document)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(document);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool scanPlainXml(QStringView document, XmlScanSink &sink)
{
    return hasOnlyXmlChars(document) && Scanner(document, sink).run();
}
