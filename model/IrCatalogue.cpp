/*
 * Builds the SQL text for each level of the brand, equipment, model and button hierarchy and turns
 * each result row into an owned record appended to the caller's list. Each load function passes
 * its statement to forEachRow with a lambda that reads columns by position, in SELECT order, and
 * returns forEachRow's answer unchanged. Ids are formatted with QString::number straight into the
 * WHERE clause.
 */
#include "model/IrCatalogue.h"

#include "model/IrCodeDatabaseRecords.h"
#include "model/TDataModule1.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace IrCatalogue {

namespace {

// The terminated and unterminated forms differ only in this trailing semicolon.
QString ending(bool terminated)
{
    return terminated ? u";"_s : QString();
}

} // namespace

QString brandsStatement()
{
    return u"SELECT ID_MARCA,MARCA_NOME from TB_MARCAS ORDER BY MARCA_NOME;"_s;
}

QString equipmentStatement(int brand, bool terminated)
{
    // For brand 7 and terminated false this gives "... WHERE INDEX_MARCAS = 7 ORDER BY
    // NOME_EQUIPAMENTOS", with no closing semicolon.
    return u"SELECT ID_EQUIPAMENTOS, NOME_EQUIPAMENTOS, INDEX_MARCAS FROM TB_EQUIPAMENTOS "
           "WHERE INDEX_MARCAS = "_s +
           QString::number(brand) + u" ORDER BY NOME_EQUIPAMENTOS"_s + ending(terminated);
}

QString modelsStatement(int equipment, bool terminated)
{
    return u"SELECT ID_MODELO, NOME_MODELO, INDEX_EQUIPAMENTO FROM TB_MODELOS "
           "WHERE INDEX_EQUIPAMENTO = "_s +
           QString::number(equipment) + u" ORDER BY NOME_MODELO"_s + ending(terminated);
}

QString buttonsStatement(int model, bool terminated)
{
    return u"SELECT ID_FUNCAO, FUNCAO_FUNCAO, NOME_FUNCAO, INDEX_MODELO FROM TB_FUNCOES "
           "WHERE INDEX_MODELO = "_s +
           QString::number(model) + u" ORDER BY NOME_FUNCAO"_s + ending(terminated);
}

bool loadBrands(TDataModule1 &db, TIRMarcas &out)
{
    return db.forEachRow(brandsStatement(), [&out](const QSqlQuery &row) {
        // Column 0 is the id and column 1 the name, which is upper-cased on read.
        out.Add(
            std::make_unique<TIRMarca>(row.value(0).toInt(), row.value(1).toString().toUpper()));
    });
}

bool loadEquipment(TDataModule1 &db, int brand, TIREquipamentos &out, bool terminated)
{
    return db.forEachRow(equipmentStatement(brand, terminated), [&out](const QSqlQuery &row) {
        auto item = std::make_unique<TIREquipamento>();
        item->id = row.value(0).toInt();
        item->nome = row.value(1).toString().toUpper();
        item->Marca = row.value(2).toInt();
        out.Add(std::move(item));
    });
}

bool loadModels(TDataModule1 &db, int equipment, TIRModelos &out, bool terminated)
{
    return db.forEachRow(modelsStatement(equipment, terminated), [&out](const QSqlQuery &row) {
        auto item = std::make_unique<TIRModelo>();
        item->id = row.value(0).toInt();
        item->nome = row.value(1).toString().toUpper();
        item->Equipamento = row.value(2).toInt();
        out.Add(std::move(item));
    });
}

bool loadButtons(TDataModule1 &db, int model, TIRFuncoes &out, bool terminated)
{
    return db.forEachRow(buttonsStatement(model, terminated), [&out](const QSqlQuery &row) {
        auto item = std::make_unique<TIRFuncao>();
        item->id = row.value(0).toInt();
        // The code text is kept exactly as read, unlike the name, which is upper-cased.
        item->FuncaoIR = row.value(1).toString();
        item->nome = row.value(2).toString().toUpper();
        item->modelo = row.value(3).toInt();
        out.Add(std::move(item));
    });
}

} // namespace IrCatalogue
