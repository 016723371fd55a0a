#pragma once

#include <QColor>
#include <QString>

class BrandImages;

// The look of the installation report for one brand: the band at the top of every page,
// the accent of headings and table heads, and the brand's logo picture.
struct ReportBrand
{
    QString name;
    QColor band;     // the page band behind the logo
    QColor bandText; // the title written on the band
    QColor accent;   // headings, table heads, rules
    QColor headText; // text on the accent colour
    QString logo;    // path of the logo picture; nothing is drawn when it cannot be read
};

// The look of software type "0" (Kivo, dark blue-grey with a blue accent) or "1" (Celora,
// white with a teal accent), with the logo the brand section of Sistema.ncs names. Any
// other software type gets a plain look without a logo.
ReportBrand reportBrandFor(const QString &softwareType, const BrandImages &images);
