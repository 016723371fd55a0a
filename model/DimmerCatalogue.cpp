/*
 * Reads the dimmer catalogue XML into rows, then turns those rows into the dialog's selection
 * lists. The reader walks the stream counting element depth and keeps the children of the first
 * ROWDATA. The filler wraps each row in one TPropriedadeDimmer that both load boxes share, after a
 * separate default entry in each box, and then adds the four speeds. Every object made is kept in
 * m_owned while the lists hold only pointers, and addHeld appends further entries the same way.
 */
#include "model/DimmerCatalogue.h"

#include "app/Messages.h"
#include "model/DecimalInt.h"
#include "model/XmlReadError.h"
#include "model/XmlRows.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// An absent or empty attribute gives 0; otherwise the whole text must parse: "12" gives 12, while
// "1.5" or " 3" raise XmlConversionError.
int integerField(const QXmlStreamAttributes &attributes, QLatin1StringView name)
{
    const QStringView value = attributes.value(name);
    if (value.isEmpty())
        return 0;
    if (const auto number = parseDecimalInt(value))
        return *number;
    throw XmlConversionError(u"'%1' is not a valid integer value"_s.arg(value));
}

} // namespace

std::vector<DimmerCatalogueRow> readDimmerCatalogue(const QByteArray &xml)
{
    // Rows are the elements directly inside the first ROWDATA element, wherever it sits.
    std::vector<DimmerCatalogueRow> rows;
    QXmlStreamReader reader(xml);
    int depth = 0;
    int rowDataDepth = -1; // -1 not met yet, -2 already closed
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            // Only the first ROWDATA counts; after it closes the state is -2 and no later ROWDATA
            // matches.
            if (rowDataDepth == -1 && reader.name() == "ROWDATA"_L1) {
                rowDataDepth = depth;
            } else if (depth == rowDataDepth + 1 && rowDataDepth > 0) {
                const QXmlStreamAttributes attributes = reader.attributes();
                // Braced initialisation runs left to right, so the first bad integer among ID,
                // OFFSET and RANGE raises; a missing NOME gives empty text.
                rows.push_back(
                    {integerField(attributes, "ID"_L1), attributes.value("NOME"_L1).toString(),
                     integerField(attributes, "OFFSET"_L1), integerField(attributes, "RANGE"_L1)});
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // Closing ROWDATA ends row collection for the rest of the file.
            if (depth == rowDataDepth)
                rowDataDepth = -2;
            --depth;
            break;
        default:
            break;
        }
    }
    // Reading stops at the first error, and the rows gathered so far are dropped with the
    // exception.
    if (reader.hasError()) {
        throw XmlParseError(u"XML error at line %1, column %2: %3"_s.arg(reader.lineNumber())
                                .arg(reader.columnNumber())
                                .arg(reader.errorString()));
    }
    return rows;
}

std::vector<DimmerCatalogueRow> readDimmerCatalogueFile(const QString &path)
{
    return readDimmerCatalogue(readXmlFile(path));
}

int DimmerSelections::indexFor(const TPropriedadesDimmer &list, int offset, int range)
{
    // The first match wins, so a load holding offset 254 and range 0 matches the default entry at
    // index 0.
    for (int i = 0; i < list.Count(); ++i) {
        const TPropriedadeDimmer *kind = list.Items(i);
        if (kind->GetOffSet() == offset && kind->GetRange() == range)
            return i;
    }
    return -1;
}

int DimmerSelections::addHeld(TPropriedadesDimmer &box, const QString &nome, int offset, int range)
{
    auto kind = std::make_unique<TPropriedadeDimmer>();
    kind->SetNome(nome);
    kind->SetOffSet(offset);
    kind->SetRange(range);
    // The box gets a plain pointer; ownership moves into m_owned, so the entry lives as long as
    // these selections.
    box.Add(kind.get());
    m_owned.push_back(std::move(kind));
    return box.Count() - 1;
}

DimmerSelections fillDimmerSelections(const std::vector<DimmerCatalogueRow> &catalogue,
                                      const std::array<QString, 4> &speedNames)
{
    DimmerSelections selections;
    // Keeps the new record in m_owned and hands back a pointer of the record's own type.
    auto own = [&selections](auto record) {
        auto *raw = record.get();
        selections.m_owned.push_back(std::move(record));
        return raw;
    };

    // Each box has its own default entry (offset 254, range 0), so catalogue kinds start at index
    // 1.
    selections.cargas1.Add(own(std::make_unique<TPropriedadeDimmer>()));
    selections.cargas2.Add(own(std::make_unique<TPropriedadeDimmer>()));
    for (const DimmerCatalogueRow &row : catalogue) {
        TPropriedadeDimmer *kind = own(std::make_unique<TPropriedadeDimmer>());
        kind->SetID(row.id);
        kind->SetNome(row.nome);
        kind->SetOffSet(row.offset);
        kind->SetRange(row.range);
        // The same object goes into both boxes, so any change made through one shows in the other.
        selections.cargas1.Add(kind);
        selections.cargas2.Add(kind);
    }
    for (std::size_t i = 0; i < kDimmingSpeedValues.size(); ++i) {
        TVelocidadeDimmerizacao *speed = own(std::make_unique<TVelocidadeDimmerizacao>());
        speed->nome = speedNames[i];
        speed->valor = kDimmingSpeedValues[i];
        // A speed's id is its position, 0 to 3, while valor runs from 1 to 4.
        speed->id = selections.velocidades.Count();
        selections.velocidades.Add(speed);
    }
    return selections;
}

DimmerSelections fillDimmerSelections(const std::vector<DimmerCatalogueRow> &catalogue)
{
    // The speed names come from the message constants, in the order of kDimmingSpeedValues.
    return fillDimmerSelections(catalogue, {MSG_VEL_DIM_RAPIDA, MSG_VEL_DIM_NORMAL,
                                            MSG_VEL_DIM_LENTA, MSG_VEL_DIM_MUITO_LENTA});
}
