#include "app/BrandImages.h"

#include "app/ArqIni.h"
#include "app/ProgramFolder.h"

using namespace Qt::StringLiterals;

QString images;

BrandSection brandSectionFor(const QString &softwareType)
{
    if (softwareType == u"0"_s)
        return {u"KIVO"_s, u"kivo"_s};
    if (softwareType == u"1"_s)
        return {u"CELORA"_s, u"celo"_s};
    return {};
}

QString brandImage(const QString &section, const QString &key)
{
    CreateIniSistema();
    LerIniFile(images, section, key);
    FreeIni();
    return programFile(images);
}
