#pragma once

#include "model/TIdObject.h"
#include "model/TMyList.h"

#include <QString>

// One kind of dimmable load: its name and the offset and range the dimmer is set to. A
// freshly made object (empty name, offset 254, range 0) stands for "no kind chosen".
class TPropriedadeDimmer : public TIdObject
{
public:
    TPropriedadeDimmer() { Clear(); }
    void Clear();

    int GetID() const { return FID; }
    void SetID(int value) { FID = value; }
    QString GetNome() const { return FNOME; }
    void SetNome(const QString &value) { FNOME = value; }
    int GetOffSet() const { return FOFFSET; }
    void SetOffSet(int value) { FOFFSET = value; }
    int GetRange() const { return FRANGE; }
    void SetRange(int value) { FRANGE = value; }

private:
    int FID = 0; // the catalogue's row id, separate from the record id
    QString FNOME;
    int FOFFSET = 254;
    int FRANGE = 0;
};

class TPropriedadesDimmer : public TMyList<TPropriedadeDimmer>
{};

// One of the four dimming speeds; `valor` is what a load stores in `dimming_speed`.
class TVelocidadeDimmerizacao : public TIdObject
{
public:
    TVelocidadeDimmerizacao() { Clear(); }
    void Clear() { id = -1; }

    QString nome;
    int valor = 0;
};
