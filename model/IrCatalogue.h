#pragma once

#include <QString>

class TDataModule1;
class TIREquipamentos;
class TIRFuncoes;
class TIRMarcas;
class TIRModelos;

// Reading the IR code database: brands, the equipment of a brand, the models of an
// equipment and the buttons of a model. Names come in upper case, codes as stored, rows in
// the order the statement returns them. Each list is appended to; every function answers
// false with the module's lastError() when its statement fails.
namespace IrCatalogue {

// The statements as sent. The bulk import dialog sends the last three without the final
// ";" (terminated = false).
QString brandsStatement();
QString equipmentStatement(int brand, bool terminated = true);
QString modelsStatement(int equipment, bool terminated = true);
QString buttonsStatement(int model, bool terminated = true);

bool loadBrands(TDataModule1 &db, TIRMarcas &out);
bool loadEquipment(TDataModule1 &db, int brand, TIREquipamentos &out, bool terminated = true);
bool loadModels(TDataModule1 &db, int equipment, TIRModelos &out, bool terminated = true);
bool loadButtons(TDataModule1 &db, int model, TIRFuncoes &out, bool terminated = true);

} // namespace IrCatalogue
