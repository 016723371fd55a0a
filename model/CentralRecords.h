/*
 * Holds the account's controller record, which fills its child tables through TBancoDados add*
 * calls; like every table these hold non-owning pointers, and a keypad made by addKeypad sits in
 * lkeypads alone.
 */
#pragma once

#include "model/TIdObject.h"
#include "model/Tabelas.h"
#include "model/TileRef.h"

#include <QString>

class TBancoDados;

// One controller box of the account, with its whole subtree of child tables.
class TCentral : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int icones_id = 0;
    int indice = 0;
    // The MAC is text and starts as "0" rather than empty.
    QString mac = QStringLiteral("0");
    QString nome;
    QString versao_firmware;
    TabelaDispositivos ldispositivos;
    TabelaCenas lcenas;
    TabelaIAVs liavs;
    TabelaKeypads lkeypads;
    TBancoDados *bancodados_pai = nullptr;
    TileRef carousel_item;
    QString IP;
    bool ativo = false;
    bool conectado = false;
    int step = 0;
    int objetivo = 0;
    TabelaUserCentralLocal user_central_local_ref; // links, not owned
    TabelaCameras lcameras;
    bool firmware_atualizado = false;
    bool enviar_configuracoes = false;
    int ordem = 1;
    int temp_id = 0;
    bool foi_migrado = false;
    int ucl_id_temp = 0;
    int ucl_id_old_temp = 0;
    TabelaAmbientes lambientes;
    TabelaControleWeb lcontrolesweb;
};
