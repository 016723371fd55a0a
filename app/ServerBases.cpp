/*
 * Builds the service addresses from placeholders, then overrides each with its non-empty key of
 * section SERVERS.
 */
#include "app/ServerBases.h"

#include "app/IniTable.h"

using namespace Qt::StringLiterals;

ServerBases defaultServerBases()
{
    // Order follows the struct's fields; china alone is on port 8781.
    return {u"http://127.0.0.1:8780/"_s, u"http://127.0.0.1:8780/"_s, u"http://127.0.0.1:8781/"_s,
            u"http://127.0.0.1:8780/"_s, u"http://127.0.0.1:8780/"_s, u"http://127.0.0.1:8780/"_s,
            u"http://127.0.0.1:8780/"_s};
}

ServerBases readServerBases(const IniTable &file)
{
    ServerBases bases = defaultServerBases();
    const auto take = [&file](const char *key, QString &value) {
        const QString text = file.readString(u"SERVERS"_s, QString::fromLatin1(key), value);
        // An empty value, such as "brazil=", keeps the default instead of leaving the address
        // blank.
        if (!text.isEmpty())
            value = text;
    };
    take("brazil", bases.brazil);
    take("singapore", bases.singapore);
    take("china", bases.china);
    take("geolocation", bases.geolocation);
    take("reverse_geocoding", bases.reverseGeocoding);
    take("postal_code", bases.postalCode);
    take("web_site", bases.webSite);
    return bases;
}
