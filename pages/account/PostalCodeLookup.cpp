/*
 * Builds the postal-code service request, fetches it through the injected Get function and parses
 * the XML answer into an address. A missing fetcher, any exception from fetching or parsing, and
 * an unusable answer all become an empty optional.
 */
#include "pages/account/PostalCodeLookup.h"

#include <QXmlStreamReader>

#include <exception>

using namespace Qt::StringLiterals;

PostalCodeLookup::PostalCodeLookup(Get get, QUrl serviceBase)
    : m_get(std::move(get)), m_base(std::move(serviceBase))
{}

QUrl PostalCodeLookup::requestUrl(const QString &code) const
{
    QString digits = code;
    digits.remove(u'-');
    // The absolute path replaces any path in the base and keeps its scheme and host; "01310-100"
    // gives the query cep=01310100&formato=xml.
    QUrl url = m_base.resolved(QUrl(u"/web_cep.php"_s));
    // The code is percent-encoded so that whatever the box holds stays one query value.
    url.setQuery(u"cep="_s + QString::fromLatin1(QUrl::toPercentEncoding(digits)) +
                     u"&formato=xml"_s,
                 QUrl::StrictMode);
    return url;
}

std::optional<PostalAddress> PostalCodeLookup::lookup(const QString &code) const
{
    if (!m_get)
        return std::nullopt;
    try {
        return readPostalAnswer(m_get(requestUrl(code)));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<PostalAddress> readPostalAnswer(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != "webservicecep"_L1)
        return std::nullopt;
    PostalAddress address;
    bool named = false;
    QString result;
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        // Each child is read to its end with nested elements skipped, so an unknown element is
        // already consumed when continue moves on.
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        if (name == "uf"_L1)
            address.uf = text;
        else if (name == "logradouro"_L1)
            address.logradouro = text;
        else if (name == "bairro"_L1)
            address.bairro = text;
        else if (name == "cidade"_L1)
            address.cidade = text;
        else if (name == "resultado"_L1)
            result = text.trimmed();
        else
            continue;
        // Only an address field marks the answer as named, so an answer that holds just resultado
        // is still rejected.
        if (name != "resultado"_L1)
            named = true;
    }
    // A half-read answer or one that says the code is unknown changes nothing.
    if (reader.hasError() || !named || result == u"0"_s)
        return std::nullopt;
    return address;
}
