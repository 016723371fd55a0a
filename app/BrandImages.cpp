/*
 * Picks a brand's Sistema.ncs section from the software type and turns picture keys of the
 * start-up table into program-folder paths.
 */
#include "app/BrandImages.h"

#include "app/ProgramFolder.h"

using namespace Qt::StringLiterals;

BrandSection brandSectionFor(const QString &softwareType)
{
    if (softwareType == u"0"_s)
        return {u"KIVO"_s, u"kivo"_s};
    if (softwareType == u"1"_s)
        return {u"CELORA"_s, u"celo"_s};
    return {};
}

BrandImages::BrandImages(IniTable sistema) : m_sistema(std::move(sistema)) {}

QString BrandImages::brandImage(const QString &section, const QString &key)
{
    // m_images starts empty, so a missing key before any hit yields programFile of an empty text.
    m_images = m_sistema.readString(section, key, m_images);
    return programFile(m_images);
}

std::optional<QString> BrandImages::value(const QString &section, const QString &key) const
{
    return m_sistema.value(section, key);
}
