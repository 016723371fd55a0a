#pragma once

#include <QString>

// The shared variable every brand picture read goes through. A read of a missing key
// keeps its value, so a missing picture key repeats the picture read before it.
extern QString images;

// The section of Sistema.ncs and the key prefix of a brand's pictures: "0" gives "KIVO"
// and "kivo", "1" gives "CELORA" and "celo", any other software type gives empty texts.
struct BrandSection
{
    QString section;
    QString prefix;
};
BrandSection brandSectionFor(const QString &softwareType);

// Reads the picture key of a brand section of Sistema.ncs into images and returns the
// picture's path in the program folder. Nothing checks that the file exists.
QString brandImage(const QString &section, const QString &key);
