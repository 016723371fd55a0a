/*
 * Maps a software-type text to its strip colour; other texts give no colour.
 */
#include "ui/controls/BrandColor.h"

std::optional<QColor> colorForSoftwareType(const QString &sistema)
{
    if (sistema == QLatin1String("0"))
        return QColor(0x26, 0x34, 0x41);
    if (sistema == QLatin1String("1"))
        return QColor(Qt::white);
    return std::nullopt;
}
