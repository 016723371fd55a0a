/*
 * Checks that the dimmer catalogue XML is read into rows and that selection lists are built from
 * those rows. readDimmerCatalogue takes the document text and readDimmerCatalogueFile takes a
 * path. Their rows feed fillDimmerSelections, and DimmerSelections::indexFor then searches the two
 * load lists and the speed list it builds.
 */
#include "model/DimmerCatalogue.h"
#include "model/XmlReadError.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Two ROW elements under ROWDATA. The tests below read back their ID, NOME, OFFSET and RANGE
// attributes.
const QByteArray twoRows = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="ID" fieldtype="i4"/><FIELD attrname="NOME" fieldtype="string" WIDTH="60"/>
<FIELD attrname="OFFSET" fieldtype="i4"/><FIELD attrname="RANGE" fieldtype="i4"/>
</FIELDS><PARAMS/></METADATA>
<ROWDATA><ROW ID="1" NOME="LED" OFFSET="70" RANGE="150"/><ROW ID="2" NOME="Halogen" OFFSET="20" RANGE="220"/></ROWDATA>
</DATAPACKET>)";

// Four names, so the speed list built from them has four entries, one per name, in this order.
const std::array<QString, 4> speedNames{u"fast"_s, u"normal"_s, u"slow"_s, u"very slow"_s};

} // namespace

TEST(DimmerCatalogue, ReadsRowsInFileOrder)
{
    const auto rows = readDimmerCatalogue(twoRows);
    ASSERT_EQ(rows.size(), 2u);
    // Index 1 is the second ROW, so the rows keep document order.
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_EQ(rows[1].nome, u"Halogen"_s);
    EXPECT_EQ(rows[1].offset, 20);
    EXPECT_EQ(rows[1].range, 220);

    // An ID that is not a number is a conversion error, while unclosed XML is a parse error.
    EXPECT_THROW(readDimmerCatalogue("<DATAPACKET><ROWDATA><ROW ID=\"x\"/></ROWDATA></DATAPACKET>"),
                 XmlConversionError);
    EXPECT_THROW(readDimmerCatalogue("<DATAPACKET><ROWDATA>"), XmlParseError);
}

TEST(DimmerCatalogue, ShippedCatalogueIsUsable)
{
    const auto rows =
        readDimmerCatalogueFile(TestPaths::dataDir() + u"/listas/cdsPropriedadesDimmer.xml"_s);
    ASSERT_GE(rows.size(), 6u);
    for (const DimmerCatalogueRow &row : rows) {
        EXPECT_FALSE(row.nome.isEmpty());
        EXPECT_GT(row.range, 0) << row.nome.toStdString();
        // Offset plus range must stay within 254; for the sample LED row that would be 70 + 150 =
        // 220.
        EXPECT_LE(row.offset + row.range, 254) << row.nome.toStdString();
    }
}

TEST(DimmerCatalogue, SelectionsShareCatalogueObjectsBehindOwnEmptyEntries)
{
    const DimmerSelections s = fillDimmerSelections(readDimmerCatalogue(twoRows), speedNames);
    ASSERT_EQ(s.cargas1.Count(), 3);
    ASSERT_EQ(s.cargas2.Count(), 3);
    // Each list starts with its own empty entry object, while entries 1 and 2 point at the same
    // catalogue objects in both lists.
    EXPECT_NE(s.cargas1[0], s.cargas2[0]);
    EXPECT_EQ(s.cargas1[1], s.cargas2[1]);
    EXPECT_EQ(s.cargas1[2], s.cargas2[2]);
    EXPECT_TRUE(s.cargas1[0]->GetNome().isEmpty());
    EXPECT_EQ(s.cargas1[0]->GetOffSet(), 254);
    EXPECT_EQ(s.cargas1[0]->GetRange(), 0);
    EXPECT_EQ(s.cargas1[2]->GetID(), 2);
    EXPECT_EQ(s.cargas1[2]->GetNome(), u"Halogen"_s);

    ASSERT_EQ(s.velocidades.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        // Speed ids count from 0 and values from 1, so "slow" at index 2 has id 2 and value 3.
        EXPECT_EQ(s.velocidades[i]->id, i);
        EXPECT_EQ(s.velocidades[i]->valor, i + 1);
        EXPECT_EQ(s.velocidades[i]->nome, speedNames[i]);
    }

    // A load's kind is found by its offset and range; the no-kind load shows the empty entry.
    EXPECT_EQ(DimmerSelections::indexFor(s.cargas1, 254, 0), 0);
    // Index 0 is the empty entry and 1 is LED, so Halogen's offset 20 and range 220 sit at 2.
    // Range 221 matches nothing and gives -1, so both numbers must match.
    EXPECT_EQ(DimmerSelections::indexFor(s.cargas2, 20, 220), 2);
    EXPECT_EQ(DimmerSelections::indexFor(s.cargas1, 20, 221), -1);
}
