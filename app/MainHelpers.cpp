/*
 * Stateless text conversions: escape decoding, datagram payload cutting and version parsing.
 */
#include "app/MainHelpers.h"

#include "app/ConversionError.h"

#include <QLocale>

using namespace Qt::StringLiterals;

QString str_replace(const QString &s)
{
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Other "$" pairs and a final "$" are copied unchanged.
        if (s.at(i) == u'$' && i + 1 < s.size()) {
            if (s.at(i + 1) == u'M') {
                result += u'<';
                ++i;
                continue;
            }
            if (s.at(i + 1) == u'E') {
                result += u'&';
                ++i;
                continue;
            }
        }
        result += s.at(i);
    }
    return result;
}

QString ByteArrayToString(const QByteArray &data)
{
    if (data.size() < 23)
        return {};
    // A 25-byte datagram gives mid(20, 3): bytes 20 to 22.
    return QString::fromLatin1(data.mid(20, data.size() - 22));
}

double GetNumberVersion(const QString &version)
{
    QString number;
    bool hasDigit = false;
    for (QChar c : version) {
        if (c == u'.' || (c >= u'0' && c <= u'9')) {
            number += c;
            hasDigit = hasDigit || c != u'.';
        }
    }
    // Needs a digit and at most one ".": "V2.01" gives 2.01, "1.2.3" raises; the C locale keeps
    // "." as the decimal point.
    bool ok = hasDigit && number.count(u'.') <= 1;
    const double value = ok ? QLocale::c().toDouble(number, &ok) : 0.0;
    if (!ok)
        throw ConversionError(u"'%1' is not a valid floating point value"_s.arg(version));
    return value;
}
