#pragma once

#include "model/SessionDefaults.h"
#include "model/TIdObject.h"
#include "model/Tabelas.h"
#include "model/TileRef.h"

#include <QString>

class TBancoDados;

// One scene of a central; with `agendamento` set it is a scheduled scene (task).
// 254 in a schedule field means "any".
class Tcenas : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    Tcenas() = default;
    explicit Tcenas(const SessionDefaults &session) : user_id(session.loggedInUserId) {}

    int user_central_local_id = 0;
    int user_id = 0;
    int icones_id = 0;
    QString nome;
    QString descricao;
    int protegido = 0;
    int key = 0;
    TabelaCenasCargasBlocos lcenascargasblocos;
    // The central the scene belongs to. The user's scenes held in the database's
    // `lcenastemp` belong to no central: for them this is nullptr and `bancodados_pai`
    // names the database instead.
    TCentral *central_pai = nullptr;
    TileRef carousel_item;
    int agendamento = 0;
    int minuto = 254;
    int hora = 254;
    int semana = 254;
    int dia = 254;
    int mes = 254;
    int temp_id = 0;
    bool foi_migrado = false;
    TBancoDados *bancodados_pai = nullptr;
};

// One step (block) of a scene.
class Tcenascargasblocos : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int cenas_id = 0;
    int carga_ou_canal_id = 0;
    int blocos_id = 0;
    int valor = 0;
    int subvalor = 0;
    QString valor_string;
    int ordem = 0;
    Tcenas *cena_pai = nullptr;
    TIdObject *carga_ou_canal_pai = nullptr; // the load or IR channel, where known
    TIdObject *bloco_pai = nullptr;          // the block record, where known
    int user_central_local_id = -1;
    TileRef carousel_item;
    int temp_ucl = -1;
    bool foi_migrado = false;
};
