#pragma once

#include <QString>

// MD5 digest of s as 32 upper-case hexadecimal digits. The text is hashed as 7-bit ASCII,
// every other character becoming "?".
QString MD5String(const QString &s);
