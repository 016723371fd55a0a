/*
 * Gives the four IR record types their reset state, with -1 marking each id and parent link as
 * unset.
 */
#include "model/IrCodeDatabaseRecords.h"

TIRMarca::TIRMarca(int id_, const QString &nome_)
{
    Clear();
    id = id_;
    nome = nome_;
}

void TIRMarca::Clear()
{
    id = -1;
    nome.clear();
}

void TIREquipamento::Clear()
{
    id = -1;
    nome.clear();
    Marca = -1;
}

void TIRModelo::Clear()
{
    id = -1;
    nome.clear();
    Equipamento = -1;
}

void TIRFuncao::Clear()
{
    id = -1;
    FuncaoIR.clear();
    nome.clear();
    modelo = -1;
}
