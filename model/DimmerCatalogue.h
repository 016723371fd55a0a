#pragma once

// The catalogue of dimmable load kinds, read from "listas/cdsPropriedadesDimmer.xml",
// and the lists the keypad dimmer dialog offers (two load boxes and a speed box).

#include "model/DimmerRecords.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// One row of the catalogue.
struct DimmerCatalogueRow
{
    int id = 0;
    QString nome;
    int offset = 0;
    int range = 0;
};

// The catalogue file is a data packet: field definitions, then one element per row
// inside the row-data element, the fields "ID", "NOME", "OFFSET" and "RANGE" as
// attributes. Rows come back in file order. Integer fields follow the rules of the
// configuration readers (absent or empty: 0). Raises XmlParseError for a file that
// cannot be read or is not well-formed, XmlConversionError for a bad integer.
std::vector<DimmerCatalogueRow> readDimmerCatalogue(const QByteArray &xml);
std::vector<DimmerCatalogueRow> readDimmerCatalogueFile(const QString &path);

// The dimmer dialog's selections. Each load box starts with its own entry for "no kind
// chosen" and then lists the same catalogue objects in catalogue order; the speed box
// lists the four dimming speeds. Everything is owned by this object.
class DimmerSelections
{
public:
    TPropriedadesDimmer cargas1;
    TPropriedadesDimmer cargas2;
    TMyList<TVelocidadeDimmerizacao> velocidades;

    // Position of the first entry whose offset and range equal the load's, or -1 (the
    // dialog then leaves its selection as it is).
    static int indexFor(const TPropriedadesDimmer &list, int offset, int range);
    // Appends to one load box an entry for values a load holds that no kind of the
    // catalogue has, under the name given, and answers its position.
    int addHeld(TPropriedadesDimmer &box, const QString &nome, int offset, int range);

private:
    friend DimmerSelections fillDimmerSelections(const std::vector<DimmerCatalogueRow> &,
                                                 const std::array<QString, 4> &);
    std::vector<std::unique_ptr<TIdObject>> m_owned;
};

// The speed values in list order: fast, normal, slow, very slow.
inline constexpr std::array<int, 4> kDimmingSpeedValues{1, 2, 3, 4};

// Builds the selections from the catalogue; `speedNames` are the texts shown for the
// four speeds, in the order of kDimmingSpeedValues.
DimmerSelections fillDimmerSelections(const std::vector<DimmerCatalogueRow> &catalogue,
                                      const std::array<QString, 4> &speedNames);

// The same with the speed names of the current message table.
DimmerSelections fillDimmerSelections(const std::vector<DimmerCatalogueRow> &catalogue);
