// The quick path of readXmlTree: a strict reader for plain UTF-8 documents (elements,
// attributes, namespaces, character and entity references, CDATA, comments). Service
// answers carry their payload as one long escaped text, which this reads several times
// faster than Qt's general reader. Anything it does not fully check is declined, never
// guessed: the full reader then decides, so both paths agree on every document this one
// accepts.

#include "model/XmlTree.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

constexpr int maxDepth = 256;
const QString xmlNamespace = u"http://www.w3.org/XML/1998/namespace"_s;
const QString xmlnsNamespace = u"http://www.w3.org/2000/xmlns/"_s;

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
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 ? (u != 0x9 && u != 0xA && u != 0xD) : (u == 0xFFFE || u == 0xFFFF))
            return false;
    }
    return true;
}

// The character of a predefined entity; null for any other name.
QChar predefinedEntity(QStringView name)
{
    switch (name.size()) {
    case 2:
        if (name[1] == u't')
            return name[0] == u'l' ? u'<' : name[0] == u'g' ? u'>' : QChar();
        return {};
    case 3:
        return name == u"amp" ? u'&' : QChar();
    case 4:
        return name == u"quot" ? u'"' : name == u"apos" ? u'\'' : QChar();
    default:
        return {};
    }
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
    explicit Scanner(QStringView text) : m_s(text) {}

    std::optional<XmlElement> run()
    {
        if (!declaration() || !misc() || !startsWith(u"<"))
            return std::nullopt;
        XmlElement root;
        if (!element(root, 0) || !misc() || m_i != m_s.size())
            return std::nullopt;
        return root;
    }

private:
    struct RawAttribute
    {
        QStringView name;
        qsizetype colon = -1; // where the prefix ends, if there is one
        QString value;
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

    // A character or predefined entity reference, at '&'.
    bool reference(QString &out)
    {
        const qsizetype end = m_s.indexOf(u';', m_i);
        if (end < 0 || end - m_i > 10)
            return false;
        const QStringView name = m_s.sliced(m_i + 1, end - m_i - 1);
        m_i = end + 1;
        if (const QChar named = predefinedEntity(name); !named.isNull())
            out += named;
        else if (name.startsWith(u'#')) {
            const bool hex = name.startsWith(u"#x");
            const QStringView digits = name.sliced(hex ? 2 : 1);
            if (digits.isEmpty() || digits.size() > 7)
                return false;
            char32_t code = 0;
            for (const QChar c : digits) {
                const int digit = c >= u'0' && c <= u'9'          ? c.unicode() - u'0'
                                  : hex && c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                                  : hex && c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                                                  : -1;
                if (digit < 0)
                    return false;
                code = code * (hex ? 16 : 10) + char32_t(digit);
            }
            if (!isXmlChar(code))
                return false;
            out += QChar::fromUcs4(code);
        } else {
            return false;
        }
        return true;
    }

    bool attributeValue(QString &out)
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
        if (plain) {
            out = m_s.sliced(m_i + 1, close - m_i - 1).toString();
            m_i = close + 1;
            return true;
        }
        for (++m_i; m_i < close; ++m_i) {
            const QChar c = data[m_i];
            if (c == u'<')
                return false;
            if (c == u'&') {
                if (!reference(out) || m_i > close)
                    return false;
                --m_i;
            } else if (c == u'\r') {
                // Line ends become one space each, like other literal whitespace.
                if (at(m_i + 1) == u'\n')
                    ++m_i;
                out += u' ';
            } else {
                out += isSpace(c) ? QChar(u' ') : c;
            }
        }
        m_i = close + 1;
        return true;
    }

    // One shared copy of each name: rows repeat the same few names many times.
    QString intern(QStringView name)
    {
        // Rows list their attributes in the same order: the name after the last one found
        // is nearly always the next one asked for.
        if (m_nextName < m_names.size() && m_names[m_nextName] == name)
            return m_names[m_nextName++];
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (m_names[i] == name) {
                m_nextName = i + 1;
                return m_names[i];
            }
        }
        QString copy = name.toString();
        if (m_names.size() < 64) {
            m_names.push_back(copy);
            m_nextName = m_names.size();
        }
        return copy;
    }

    // Resolves a prefix against the declarations in scope; false when undeclared.
    bool resolve(QStringView prefix, QString &uri) const
    {
        if (prefix == u"xml") {
            uri = xmlNamespace;
            return true;
        }
        for (auto it = m_namespaces.rbegin(); it != m_namespaces.rend(); ++it) {
            if (it->first == prefix) {
                uri = it->second;
                return true;
            }
        }
        uri.clear();
        return prefix.isEmpty();
    }

    static std::pair<QStringView, QStringView> split(QStringView qualified, qsizetype colon)
    {
        if (colon < 0)
            return {{}, qualified};
        return {qualified.first(colon), qualified.sliced(colon + 1)};
    }

    bool element(XmlElement &out, int depth)
    {
        if (depth > maxDepth)
            return false;
        ++m_i; // '<'
        QStringView qualified;
        qsizetype colon = -1;
        if (!name(qualified, colon))
            return false;

        // The element's attributes are all taken into `out` before its content is read, so
        // one buffer serves every level.
        std::vector<RawAttribute> &raw = m_raw;
        raw.clear();
        bool empty = false;
        for (;;) {
            const bool spaced = skipSpace();
            if (startsWith(u"/>")) {
                m_i += 2;
                empty = true;
                break;
            }
            if (at(m_i) == u'>') {
                ++m_i;
                break;
            }
            RawAttribute attribute;
            if (!spaced || !name(attribute.name, attribute.colon))
                return false;
            skipSpace();
            if (at(m_i) != u'=')
                return false;
            ++m_i;
            skipSpace();
            if (!attributeValue(attribute.value))
                return false;
            // Repeated names are caught once the names are resolved (see fill).
            raw.push_back(std::move(attribute));
        }

        const std::size_t scope = m_namespaces.size();
        if (!declareNamespaces(raw, scope) || !fill(out, qualified, colon, raw))
            return false;
        const bool ok = empty || content(out, qualified, depth);
        m_namespaces.resize(scope);
        return ok;
    }

    bool declareNamespaces(const std::vector<RawAttribute> &raw, std::size_t scope)
    {
        for (const RawAttribute &attribute : raw) {
            const auto [prefix, local] = split(attribute.name, attribute.colon);
            const bool isDefault = prefix.isEmpty() && local == u"xmlns";
            if (!isDefault && prefix != u"xmlns")
                continue;
            if (attribute.value == xmlNamespace || attribute.value == xmlnsNamespace)
                return false;
            if (!isDefault && (attribute.value.isEmpty() || local == u"xml" || local == u"xmlns"))
                return false;
            const QStringView prefixDeclared = isDefault ? QStringView() : local;
            for (std::size_t i = scope; i < m_namespaces.size(); ++i)
                if (m_namespaces[i].first == prefixDeclared)
                    return false; // declared twice on one element
            m_namespaces.emplace_back(prefixDeclared, attribute.value);
        }
        return true;
    }

    bool fill(XmlElement &out, QStringView qualified, qsizetype colon,
              std::vector<RawAttribute> &raw)
    {
        const auto [prefix, local] = split(qualified, colon);
        if (prefix == u"xmlns" || !resolve(prefix, out.namespaceUri))
            return false;
        out.localName = intern(local);
        out.attributes.reserve(qsizetype(raw.size()));
        for (RawAttribute &attribute : raw) {
            const auto [attributePrefix, attributeLocal] = split(attribute.name, attribute.colon);
            if (attributePrefix == u"xmlns" ||
                (attributePrefix.isEmpty() && attributeLocal == u"xmlns"))
                continue;
            // Without a prefix both names are one text, shared.
            const QString qualified = intern(attribute.name);
            XmlAttribute resolved{qualified,
                                  {},
                                  attributePrefix.isEmpty() ? qualified : intern(attributeLocal),
                                  std::move(attribute.value)};
            if (!attributePrefix.isEmpty() && !resolve(attributePrefix, resolved.namespaceUri))
                return false;
            for (const XmlAttribute &other : out.attributes)
                if (other.namespaceUri == resolved.namespaceUri &&
                    other.localName == resolved.localName)
                    return false;
            out.attributes.append(std::move(resolved));
        }
        return true;
    }

    bool content(XmlElement &out, QStringView qualified, int depth)
    {
        QString text;
        const auto flushText = [&] {
            out.appendText(std::move(text));
            text = QString();
        };
        const QChar *const data = m_s.data();
        while (m_i < m_s.size()) {
            const QChar c = data[m_i];
            if (c == u'&') {
                if (!reference(text))
                    return false;
            } else if (c != u'<') {
                if (text.isEmpty()) {
                    // Long escaped texts are what service answers carry: room for all of it.
                    const qsizetype markup = m_s.indexOf(u'<', m_i);
                    if (markup - m_i > 256)
                        text.reserve(markup - m_i);
                }
                qsizetype end = m_i;
                bool special = false; // a ']' or a line end needs a closer look
                for (; end < m_s.size(); ++end) {
                    const char16_t u = data[end].unicode();
                    if (u == u'<' || u == u'&')
                        break;
                    special = special || u == u']' || u == u'\r';
                }
                const QStringView run = m_s.sliced(m_i, end - m_i);
                if (special && run.contains(u"]]>"))
                    return false;
                if (special)
                    appendNormalised(text, run);
                else
                    text += run;
                m_i = end;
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
                out.children.emplace_back();
                if (!element(out.children.back(), depth + 1))
                    return false;
            }
        }
        return false;
    }

    QStringView m_s;
    qsizetype m_i = 0;
    std::vector<std::pair<QStringView, QString>> m_namespaces; // innermost last
    std::vector<RawAttribute> m_raw;
    std::vector<QString> m_names;
    std::size_t m_nextName = 0;
};

} // namespace

std::optional<XmlElement> scanPlainXml(const QByteArray &document)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(document);
    if (decoder.hasError() || !hasOnlyXmlChars(text))
        return std::nullopt;
    return Scanner(text).run();
}

std::optional<XmlElement> scanPlainXml(QStringView document)
{
    if (!hasOnlyXmlChars(document))
        return std::nullopt;
    return Scanner(document).run();
}
