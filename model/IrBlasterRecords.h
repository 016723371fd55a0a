#pragma once

#include "model/TIdObject.h"
#include "model/Tabelas.h"
#include "model/TileRef.h"

#include <QString>

// One IR blaster; its device row (a TDispositivos of tipo 4) has the same `mac`.
class Tiavs : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int user_central_local_id = 0;
    int mac = 0;
    int modelo = 0;
    QString nome;
    TabelaIAVsCanais liavscanais;
    TCentral *central_pai = nullptr;
    TileRef carousel_item;
};

// One IR channel of a blaster: an appliance (remote control) driven through it.
class Tiavscanais : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int iavs_id = 0;
    int icones_id = 0;
    QString nome;
    int numero = 0;
    int quantidade = 0;
    TabelaIAVsIRs liavsirs;
    Tiavs *iav_pai = nullptr;
    TileRef carousel_item;
};

// One IR code: one button of the appliance.
class Tiavsirs : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int iavs_canais_id = 0;
    int icones_id = 0;
    QString nome;
    QString codigo;
    int learning = 0;
    int key = 0;
    Tiavscanais *iav_canal = nullptr;
    TileRef carousel_item;
    int temp_id = 0;
    int temp_canais_id = 0;
};
