/*
 * Tests the IR catalogue queries against a small database built for each fixture test, and the SQL
 * text those queries use. The fixture writes an SQL script and runs isql-fb on it to create the
 * database file in a temporary directory. Each test then opens that file through TDataModule1. The
 * load functions fill brand, equipment, model and button lists for one parent key, with names
 * upper-cased and kept in the database's sort order.
 */
#include "model/IrCatalogue.h"
#include "model/IrCodeDatabaseRecords.h"
#include "model/TDataModule1.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A small IR code database made with the engine's own tool from the program's schema:
// names in mixed case and out of order, rows of other keys to be left out, and a code
// text with lower-case letters that must come back as stored.
class IrCatalogueTest : public ::testing::Test
{
protected:
    // Runs before each TEST_F. One script creates the database, reads the schema file with INPUT,
    // then inserts the rows and commits, so the tables exist before the inserts.
    void SetUp() override
    {
        const QString isql = QStandardPaths::findExecutable(u"isql-fb"_s);
        // findExecutable returns an empty string when the tool is not on the search path; the test
        // then fails rather than being skipped.
        ASSERT_FALSE(isql.isEmpty()) << "isql-fb is needed to make the test database";
        ASSERT_TRUE(dir.isValid());
        // The database file lives inside the temporary directory, so it is removed together with
        // the fixture.
        path = dir.filePath(u"IRS.FDB"_s);
        const QString script = dir.filePath(u"make.sql"_s);
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "SET SQL DIALECT 3;\n"
                       "CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'plumtrace' PAGE_SIZE 4096 "
                       "DEFAULT CHARACTER SET UTF8;\n"
                       "INPUT '%2';\n"
                       "INSERT INTO TB_MARCAS VALUES (7, 'zeta');\n"
                       "INSERT INTO TB_MARCAS VALUES (3, 'Alfa');\n"
                       "INSERT INTO TB_EQUIPAMENTOS VALUES (11, 'tv', 3);\n"
                       "INSERT INTO TB_EQUIPAMENTOS VALUES (12, 'Ar condicionado', 3);\n"
                       "INSERT INTO TB_EQUIPAMENTOS VALUES (13, 'Som', 7);\n"
                       "INSERT INTO TB_MODELOS VALUES (21, 'x-200', 11);\n"
                       "INSERT INTO TB_MODELOS VALUES (22, 'A-100', 11);\n"
                       "INSERT INTO TB_MODELOS VALUES (23, 'B', 12);\n"
                       "INSERT INTO TB_FUNCOES VALUES (31, '0000 006d 0022', 'Vol+ & Mute', 21);\n"
                       "INSERT INTO TB_FUNCOES VALUES (32, '0000 0070 0001', 'a/b', 21);\n"
                       "INSERT INTO TB_FUNCOES VALUES (33, '0000 0071 0001', 'Power', 22);\n"
                       "COMMIT;\n")
                       .arg(path, TestPaths::dataDir() + u"/irdb/schema.sql"_s)
                       .toUtf8());
        file.close();
        QProcess run;
        // -b makes isql stop at the first failing statement, so a broken script shows up in the
        // exit code checked below. -i names the script file to run.
        run.start(isql, {u"-q"_s, u"-b"_s, u"-user"_s, u"SYSDBA"_s, u"-password"_s, u"plumtrace"_s,
                         u"-i"_s, script});
        // waitForFinished takes milliseconds, so the tool gets one minute.
        ASSERT_TRUE(run.waitForFinished(60000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }

    QTemporaryDir dir;
    QString path;
};

// Compares whole statement texts, so spacing, case and the closing semicolon all matter. With
// false the models text has no semicolon, unlike the other three.
TEST(IrCatalogueStatements, AreTheFixedTextsWithTheKey)
{
    struct Case
    {
        QString actual;
        QString expected;
    };
    const Case cases[] = {
        {IrCatalogue::brandsStatement(),
         u"SELECT ID_MARCA,MARCA_NOME from TB_MARCAS ORDER BY MARCA_NOME;"_s},
        {IrCatalogue::equipmentStatement(5),
         u"SELECT ID_EQUIPAMENTOS, NOME_EQUIPAMENTOS, INDEX_MARCAS FROM TB_EQUIPAMENTOS WHERE "
         "INDEX_MARCAS = 5 ORDER BY NOME_EQUIPAMENTOS;"_s},
        {IrCatalogue::modelsStatement(12, false),
         u"SELECT ID_MODELO, NOME_MODELO, INDEX_EQUIPAMENTO FROM TB_MODELOS WHERE "
         "INDEX_EQUIPAMENTO = 12 ORDER BY NOME_MODELO"_s},
        {IrCatalogue::buttonsStatement(340),
         u"SELECT ID_FUNCAO, FUNCAO_FUNCAO, NOME_FUNCAO, INDEX_MODELO FROM TB_FUNCOES WHERE "
         "INDEX_MODELO = 340 ORDER BY NOME_FUNCAO;"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST_F(IrCatalogueTest, ListsComeInNameOrderUpperCasedForTheirKeyOnly)
{
    TDataModule1 db(path);
    // Each pass runs every load once with the flag set and once unset. The module is disconnected
    // at the end of a pass, so the second pass loads through a closed module.
    for (const bool terminated : {true, false}) {
        SCOPED_TRACE(terminated);
        TIRMarcas marcas;
        ASSERT_TRUE(IrCatalogue::loadBrands(db, marcas)) << db.lastError().toStdString();
        // Brands 'Alfa' (id 3) and 'zeta' (id 7) come back as ALFA then ZETA.
        ASSERT_EQ(marcas.Count(), 2);
        EXPECT_EQ(marcas.Items(0)->nome, u"ALFA"_s);
        EXPECT_EQ(marcas.Items(0)->id, 3);

        TIREquipamentos equipamentos;
        // Brand 3 owns equipment 11 and 12. Equipment 13 belongs to brand 7 and is left out.
        ASSERT_TRUE(IrCatalogue::loadEquipment(db, 3, equipamentos, terminated));
        ASSERT_EQ(equipamentos.Count(), 2);
        EXPECT_EQ(equipamentos.Items(0)->nome, u"AR CONDICIONADO"_s);
        EXPECT_EQ(equipamentos.Items(1)->nome, u"TV"_s);
        EXPECT_EQ(equipamentos.Items(1)->Marca, 3);

        TIRModelos modelos;
        // Equipment 11 owns models 21 and 22, and 'A-100' sorts before 'x-200'. Model 23 of
        // equipment 12 is left out.
        ASSERT_TRUE(IrCatalogue::loadModels(db, 11, modelos, terminated));
        ASSERT_EQ(modelos.Count(), 2);
        EXPECT_EQ(modelos.Items(0)->nome, u"A-100"_s);
        EXPECT_EQ(modelos.Items(1)->nome, u"X-200"_s);
        EXPECT_EQ(modelos.Items(1)->Equipamento, 11);

        TIRFuncoes funcoes;
        ASSERT_TRUE(IrCatalogue::loadButtons(db, 21, funcoes, terminated));
        ASSERT_EQ(funcoes.Count(), 2);
        // The database sorts the stored names ("Vol+" before "a/b"): that order is kept,
        // not the order of the upper-cased names.
        EXPECT_EQ(funcoes.Items(0)->nome, u"VOL+ & MUTE"_s);
        EXPECT_EQ(funcoes.Items(1)->nome, u"A/B"_s);
        // The IR code text is not upper-cased: its lower-case letters come back as stored.
        EXPECT_EQ(funcoes.Items(0)->FuncaoIR, u"0000 006d 0022"_s);
        EXPECT_EQ(funcoes.Items(0)->modelo, 21);
        EXPECT_EQ(funcoes.Items(0)->id, 31);
        db.disconnect();
        EXPECT_FALSE(db.connected());
    }
}

// A key with no rows counts as success with an empty list. A database file that does not exist
// gives false and sets an error message.
TEST_F(IrCatalogueTest, UnknownKeyGivesNoRowsAndABrokenFileAnError)
{
    TDataModule1 db(path);
    TIRModelos modelos;
    EXPECT_TRUE(IrCatalogue::loadModels(db, 999, modelos));
    EXPECT_EQ(modelos.Count(), 0);

    // This file is never created in the temporary directory.
    TDataModule1 missing(dir.filePath(u"none.FDB"_s));
    TIRFuncoes funcoes;
    EXPECT_FALSE(IrCatalogue::loadButtons(missing, 21, funcoes));
    EXPECT_FALSE(missing.lastError().isEmpty());
}

} // namespace
