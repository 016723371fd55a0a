/*
 * Folds the text to 7-bit ASCII, one byte per UTF-16 unit, then hashes it with MD5 into upper-case
 * hex.
 */
#include "app/MD5String.h"

#include <QCryptographicHash>

QString MD5String(const QString &s)
{
    QByteArray ascii;
    ascii.reserve(s.size());
    for (QChar c : s)
        ascii.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    return QString::fromLatin1(
        QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex().toUpper());
}
