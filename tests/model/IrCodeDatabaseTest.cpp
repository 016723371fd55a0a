/*
 * Checks the IR code database file produced by the build, opened directly through TDataModule1.
 * Its brand list must be non-empty, upper-cased and sorted. A missing or corrupt file must fail to
 * connect and leave an error message.
 */
#include "model/IrCodeDatabaseRecords.h"
#include "model/TDataModule1.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString builtDatabase()
{
    return TestPaths::programDir() + u"/IRS.FDB"_s;
}

TEST(IrCodeDatabase, BrandsComeInNameOrderInUpperCase)
{
    // The database comes from a separate build target and is looked for next to the program.
    ASSERT_TRUE(QFile::exists(builtDatabase())) << "build the ir_database target first";
    TDataModule1 module(builtDatabase());
    ASSERT_TRUE(module.connect()) << module.lastError().toStdString();

    TIRMarcas marcas;
    ASSERT_TRUE(module.loadBrands(marcas)) << module.lastError().toStdString();
    ASSERT_GE(marcas.Count(), 15);
    for (int i = 0; i < marcas.Count(); ++i) {
        const TIRMarca *marca = marcas.GetMarcaIR(i);
        EXPECT_GT(marca->id, 0);
        EXPECT_EQ(marca->nome, marca->nome.toUpper());
        if (i > 0) {
            // Each name must be strictly less than the next, so the names are also unique.
            EXPECT_LT(marcas.GetMarcaIR(i - 1)->nome, marca->nome);
        }
    }
    // "Brixton Audio" has id 2 in the catalogue and sorts second.
    EXPECT_EQ(marcas.GetMarcaIR(1)->nome, u"BRIXTON AUDIO"_s);
    EXPECT_EQ(marcas.GetMarcaIR(1)->id, 2);
    module.disconnect();
    EXPECT_FALSE(module.connected());
}

TEST(IrCodeDatabase, MissingOrBrokenFileFailsWithTheEngineMessage)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(u"IRS.FDB"_s);
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();

    // One path that does not exist and one file of plain text. Both must fail to connect, report
    // an error and leave the brand list empty.
    for (const QString &path : {dir.filePath(u"missing.FDB"_s), garbage}) {
        TDataModule1 module(path);
        EXPECT_FALSE(module.connect()) << path.toStdString();
        EXPECT_FALSE(module.lastError().isEmpty());
        TIRMarcas marcas;
        EXPECT_FALSE(module.loadBrands(marcas));
        EXPECT_EQ(marcas.Count(), 0);
    }
}

} // namespace
