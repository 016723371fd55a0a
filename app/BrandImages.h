#pragma once

#include "app/IniTable.h"

#include <QString>

#include <optional>

// The section of Sistema.ncs and the key prefix of a brand's pictures: "0" gives "KIVO"
// and "kivo", "1" gives "CELORA" and "celo", any other software type gives empty texts.
struct BrandSection
{
    QString section;
    QString prefix;
};
BrandSection brandSectionFor(const QString &softwareType);

// The brand pictures that Sistema.ncs names, looked up in the table read at start-up.
// One object serves a whole run: a lookup of a missing key answers the picture of the
// lookup before it, whichever control asked for that one.
class BrandImages
{
public:
    explicit BrandImages(IniTable sistema = {});

    // The picture's path in the program folder. Nothing checks that the file exists.
    QString brandImage(const QString &section, const QString &key);
    // The key's value as written (nullopt when missing), leaving the picture of the last
    // lookup as it is.
    std::optional<QString> value(const QString &section, const QString &key) const;

private:
    IniTable m_sistema;
    QString m_images; // the value of the last lookup that found its key
};
