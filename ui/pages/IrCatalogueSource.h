#pragma once

class IrBrandList;
class TDataModule1;

// Where the IR dialogs read the IR code database: the data module and its brands, read
// when first asked for (both none when the program has no database).
struct IrCatalogueSource
{
    TDataModule1 *database = nullptr;
    IrBrandList *brands = nullptr;
};
