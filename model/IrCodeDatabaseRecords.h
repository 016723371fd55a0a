#pragma once

#include "model/TIdObject.h"
#include "model/TMyList.h"

#include <QString>

// Rows of the local IR code database (brands, equipment, models, functions), filled by
// the IR dialogs and never uploaded. `Clear` sets ids to -1 and texts to empty.

class TIRMarca : public TIdObject
{
public:
    TIRMarca() { Clear(); }
    TIRMarca(int id, const QString &nome); // fills both fields
    void Clear();

    QString nome;
};

class TIREquipamento : public TIdObject
{
public:
    TIREquipamento() { Clear(); }
    void Clear();

    QString nome;
    int Marca = -1; // id of the brand
};

class TIRModelo : public TIdObject
{
public:
    TIRModelo() { Clear(); }
    void Clear();

    QString nome;
    int Equipamento = -1; // id of the equipment
};

class TIRFuncao : public TIdObject
{
public:
    TIRFuncao() { Clear(); }
    void Clear();

    QString FuncaoIR; // the code in the database's text form
    QString nome;
    int modelo = -1; // id of the model
};

// The lists own their rows (they live outside any account database).
class TIRMarcas : public TOwningList<TIRMarca>
{
public:
    TIRMarca *GetMarcaIR(int index) const { return Items(index); }
};

class TIREquipamentos : public TOwningList<TIREquipamento>
{};

class TIRModelos : public TOwningList<TIRModelo>
{};

class TIRFuncoes : public TOwningList<TIRFuncao>
{};
