#pragma once

#include "model/SessionDefaults.h"
#include "model/TIdObject.h"
#include "model/Tabelas.h"
#include "model/TileRef.h"

#include <QString>

class TBancoDados;

// One user of the account.
class Tusuario : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    // Uploads only the user's language (an existing user only).
    int syncLang(SyncService *rio);
    // The account-update variant of the user upload (an existing user only).
    int syncUpdate(SyncService *rio);
    Tusuario() = default;
    explicit Tusuario(const SessionDefaults &session) : def_lang(session.language) {}

    int user_id = 0;
    QString nome;
    QString email;
    QString email_antigo;
    QString nomecadastro;
    QString senha;
    int administrador = 0;
    QString bairro;
    QString logradouro;
    QString numero;
    QString complemento;
    QString cidade;
    QString uf;
    QString pais;
    QString cep;
    QString telefone1;
    QString telefone2;
    TBancoDados *bancodados_pai = nullptr;
    TileRef carousel_item;
    TabelaUserCentralLocal user_central_local_ref; // links, not owned
    int client = -1;
    int def_lang = 0;
};

// The link of a user to a central. Its id is the key under which the service files
// everything of that central (`user_central_local_id`). Owns nothing.
class Tusercentrallocal : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int user_id = 0;
    int central_id = 0;
    int local_id = 0;
    TBancoDados *bancodados_pai = nullptr;
    TileRef carousel_item;
    Tusuario *usuario_ref = nullptr;
    TCentral *central_ref = nullptr;
    int temp_id = 0;
};

// One icon of the account's icon catalogue. Each usage flag is 1 when the icon is
// offered for that kind of item.
class Ticone : public TIdObject
{
public:
    QString nome;
    QString arquivo;
    int cena = 0;
    int dispositivos = 0;
    int controle = 0;
    int monitoramento = 0;
    int ambiente = 0;
    int botao_controle = 0;
    int keypad = 0;
    int carga = 0;
    int cortina = 0;
    int central = 0;
    int animado = 0;
    int relay = 0;
    int dimmerizavel = 0;
    TBancoDados *bancodados_pai = nullptr;
    TileRef carousel_item;
};

// One device type of the catalogue: what a device of a given `tipo` and `versao` has
// and how its records are made.
class Tgerador : public TIdObject
{
public:
    int icones_id = 0;
    QString nome;
    int tipo = 0;
    int device = 0;
    QString versao;
    int cod = 0;
    int out_qtd = 0;
    int out_tipo = 0;
    int out_edit = 0;
    int out_icon = 0;
    int mon_qtd = 0;
    int mon_tipo = 0;
    int mon_edit = 0;
    int mon_icon = 0;
    int in_qtd = 0;
    int in_tipo = 0;
    int in_edit = 0;
    int in_icon = 0;
    int set_acionamento = 0;
    int set_monitoramento = 0;
    int set_status = 0;
    int rel_mon_out = 0;
    TBancoDados *bancodados_pai = nullptr;
    TileRef carousel_item;
};
