#pragma once

#include "model/TIdObject.h"
#include "model/Tabelas.h"
#include "model/TileRef.h"

#include <QString>

// A room of a central.
class TAmbiente : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int user_central_local_id = 0;
    int icones_id = 0;
    QString nome;
    TCentral *central_pai = nullptr;
    int temp_ucl = 0;
    int temp_id = 0;
};

// A remote control shown in the web and phone apps.
class TControleWeb : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int user_central_local_id = 0;
    int icones_id = 0;
    QString nome;
    TCentral *central_pai = nullptr;
    int temp_id = 0;
    int temp_ucl = 0;
    TabelaBotoesControleWeb lbotoes;
};

// One button of a web remote control.
class TBotaoControleWeb : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int controle_id = 0;
    int iav_ir_id = 0;
    int key = 0;
    int keypos = 0;
    int tipo = 0;
    int funcao = 0;
    int subfuncao = 0;
    int temp_id = 0;
    int temp_controle_id = 0;
    int temp_ucl = 0;
    int temp_iav_ir_id = 0;
    TControleWeb *controle_pai = nullptr;
};
