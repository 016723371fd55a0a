#pragma once

class TDataModule1;
class TIRMarcas;

// Where the IR dialogs read the IR code database: the data module (none when the program
// has no database) and the brands read once at start-up.
struct IrCatalogueSource
{
    TDataModule1 *database = nullptr;
    const TIRMarcas *brands = nullptr;
};
