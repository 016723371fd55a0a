/*
 * Declares the fixed table layout of the account store. makeEntities builds the 21 tables once,
 * entities() keeps them in a function-local static, and entity() and Entity::column look tables
 * and columns up by name. Each entity lists its columns with their integer or text type and the
 * upload parameter that fills each one, plus its parent link and its upload operation. The list
 * order is the creation order, and every parentTable named here appears earlier in the list than
 * the table that refers to it, so walking the list in order inserts parents first.
 */
#include "tools/cloudsim/Schema.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace cloudsim {

namespace {
// Integer column; the upload parameter defaults to the column name, so i("user_id") has param
// "user_id" while i("client", "cliente") has param "cliente".
Column i(const QString &name, const QString &param = {})
{
    return {name, true, param.isEmpty() ? name : param};
}
// Text column, with the same parameter default as i.
Column t(const QString &name, const QString &param = {})
{
    return {name, false, param.isEmpty() ? name : param};
}

// Only three columns take a parameter name of their own: usuarios.client from "cliente", and
// user_central_local_id of both ambientes and controles_web from "ucl_id". icones, gerador and
// parametros have neither parent nor upload operation, so all three trailing fields are empty;
// usuarios, centrais and users_centrals_locals have an upload operation but no parent.
QList<Entity> makeEntities()
{
    // The link table is named in many parentTable fields below, so its name is kept in one string.
    const QString ucl = u"users_centrals_locals"_s;
    // Each initializer is table, columns in order, parentColumn, parentTable and syncOperation,
    // following the field order of Entity.
    return {
        {u"usuarios"_s,
         {i(u"user_id"_s), t(u"nome"_s), t(u"senha"_s), t(u"email"_s), i(u"client"_s, u"cliente"_s),
          i(u"administrador"_s), t(u"nomecadastro"_s), t(u"bairro"_s), t(u"logradouro"_s),
          t(u"numero"_s), t(u"complemento"_s), t(u"cidade"_s), t(u"uf"_s), t(u"pais"_s),
          t(u"cep"_s), t(u"telefone1"_s), t(u"telefone2"_s), i(u"def_lang"_s)},
         {},
         {},
         u"sync_user_client"_s},
        {u"centrais"_s,
         {i(u"icones_id"_s), i(u"indice"_s), t(u"mac"_s), t(u"nome"_s), t(u"versao_firmware"_s),
          i(u"ordem"_s)},
         {},
         {},
         u"sync_central"_s},
        {ucl,
         {i(u"user_id"_s), i(u"central_id"_s), i(u"local_id"_s)},
         {},
         {},
         u"sync_user_central_local"_s},
        {u"dispositivos"_s,
         {i(u"user_central_local_id"_s), i(u"icones_id"_s), t(u"nome"_s), i(u"tipo"_s),
          t(u"versao"_s), i(u"mac"_s), i(u"reconhecido"_s), i(u"monitoramento"_s), i(u"animado"_s)},
         u"user_central_local_id"_s,
         ucl,
         u"sync_device"_s},
        {u"cargas"_s,
         {i(u"dispositivos_id"_s), i(u"ambientes_id"_s), i(u"icones_id"_s), i(u"mac"_s),
          i(u"canal"_s), i(u"tipo"_s), t(u"nome"_s), i(u"status"_s), t(u"propriedades"_s),
          i(u"editavel"_s), i(u"animado"_s), i(u"set_acionamento"_s), i(u"set_monitoramento"_s),
          i(u"set_status"_s), i(u"offset"_s), i(u"range"_s), i(u"dimming_speed"_s),
          i(u"tipo_equipamento_mvx"_s)},
         u"dispositivos_id"_s,
         u"dispositivos"_s,
         u"sync_charge"_s},
        {u"cargas_monitoramento"_s,
         {i(u"dispositivos_id"_s), i(u"ambientes_id"_s), i(u"icones_id"_s), i(u"mac"_s),
          i(u"canal"_s), i(u"tipo"_s), t(u"nome"_s), i(u"status"_s), t(u"propriedades"_s),
          i(u"editavel"_s), i(u"animado"_s)},
         u"dispositivos_id"_s,
         u"dispositivos"_s,
         u"sync_charge_monitor"_s},
        {u"cenas"_s,
         {i(u"user_central_local_id"_s), i(u"user_id"_s), i(u"icones_id"_s), t(u"nome"_s),
          t(u"descricao"_s), i(u"protegido"_s), i(u"key"_s), i(u"agendamento"_s), i(u"minuto"_s),
          i(u"hora"_s), i(u"semana"_s), i(u"dia"_s), i(u"mes"_s)},
         u"user_central_local_id"_s,
         ucl,
         u"sync_scene_task"_s},
        {u"cenas_cargas_blocos"_s,
         {i(u"cenas_id"_s), i(u"cargas_id"_s), i(u"blocos_id"_s), i(u"valor"_s), i(u"subvalor"_s),
          t(u"valor_string"_s), i(u"ordem"_s), i(u"ucl_id"_s)},
         u"cenas_id"_s,
         u"cenas"_s,
         u"sync_scene_charge_block"_s},
        {u"iavs"_s,
         {i(u"user_central_local_id"_s), i(u"mac"_s), i(u"modelo"_s), t(u"nome"_s)},
         u"user_central_local_id"_s,
         ucl,
         u"sync_iav"_s},
        {u"iavs_canais"_s,
         {i(u"iav_id"_s), i(u"icones_id"_s), t(u"nome"_s), i(u"numero"_s), i(u"quantidade"_s)},
         u"iav_id"_s,
         u"iavs"_s,
         u"sync_iav_channel"_s},
        {u"iavs_irs"_s,
         {i(u"iavs_canais_id"_s), i(u"icones_id"_s), t(u"nome"_s), t(u"codigo"_s), i(u"learning"_s),
          i(u"key"_s)},
         u"iavs_canais_id"_s,
         u"iavs_canais"_s,
         u"sync_iav_ir"_s},
        {u"keypads"_s,
         {i(u"user_central_local_id"_s), i(u"icones_id"_s), t(u"nome"_s), i(u"mac"_s),
          t(u"versao"_s), i(u"tipo"_s), i(u"entradas"_s)},
         u"user_central_local_id"_s,
         ucl,
         u"sync_keypad"_s},
        {u"keypads_keys"_s,
         {i(u"keypad_id"_s), i(u"key"_s), i(u"tipo"_s), i(u"funcao"_s), i(u"subfuncao"_s)},
         u"keypad_id"_s,
         u"keypads"_s,
         u"sync_keypad_key"_s},
        {u"iat_senhas"_s,
         {i(u"dispositivos_id"_s), i(u"cena_id"_s), i(u"subfuncao"_s), i(u"tamanho"_s),
          t(u"senha"_s), t(u"usuario"_s), i(u"ordem"_s)},
         u"dispositivos_id"_s,
         u"keypads"_s,
         u"sync_iat_senhas"_s},
        {u"seguranca"_s,
         {i(u"user_central_local_id"_s),
          i(u"zonas_id"_s),
          i(u"icones_id"_s),
          t(u"nome"_s),
          i(u"tipo"_s),
          t(u"url"_s),
          i(u"protegido"_s),
          t(u"IP"_s),
          t(u"mac"_s),
          t(u"user"_s),
          t(u"pass"_s),
          i(u"alarm"_s),
          t(u"codigo"_s),
          i(u"port"_s),
          i(u"udpport"_s),
          t(u"submask"_s),
          t(u"gateway"_s),
          t(u"hostname"_s),
          i(u"maxbps"_s),
          t(u"monmode"_s),
          i(u"sslport"_s),
          i(u"tcpmaxconn"_s),
          t(u"transferplan"_s),
          i(u"usehddownload"_s),
          i(u"ret"_s),
          t(u"sessionid"_s)},
         u"user_central_local_id"_s,
         ucl,
         u"sync_security_new"_s},
        {u"ambientes"_s,
         {i(u"user_central_local_id"_s, u"ucl_id"_s), i(u"icones_id"_s), t(u"nome"_s)},
         u"user_central_local_id"_s,
         ucl,
         u"sync_ambiente"_s},
        {u"controles_web"_s,
         {i(u"user_central_local_id"_s, u"ucl_id"_s), i(u"icones_id"_s), t(u"nome"_s)},
         u"user_central_local_id"_s,
         ucl,
         u"sync_controle_web"_s},
        {u"botoes_controle"_s,
         {i(u"controle_id"_s), i(u"iav_ir_id"_s), i(u"key"_s), i(u"keypos"_s), i(u"tipo"_s),
          i(u"funcao"_s), i(u"subfuncao"_s)},
         u"controle_id"_s,
         u"controles_web"_s,
         u"sync_botao_controle"_s},
        {u"icones"_s,
         {t(u"nome"_s), t(u"file"_s), i(u"cena"_s), i(u"dispositivos"_s), i(u"controle"_s),
          i(u"monitoramento"_s), i(u"ambiente"_s), i(u"botao_controle"_s), i(u"keypad"_s),
          i(u"carga"_s), i(u"cortina"_s), i(u"central"_s), i(u"animado"_s), i(u"relay"_s),
          i(u"dimmerizavel"_s)},
         {},
         {},
         {}},
        {u"gerador"_s,
         {i(u"icones_id"_s),
          t(u"nome"_s),
          i(u"tipo"_s),
          i(u"device"_s),
          t(u"versao"_s),
          i(u"cod"_s),
          i(u"out_qtd"_s),
          i(u"out_tipo"_s),
          i(u"out_edit"_s),
          i(u"out_icon"_s),
          i(u"mon_qtd"_s),
          i(u"mon_tipo"_s),
          i(u"mon_edit"_s),
          i(u"mon_icon"_s),
          i(u"in_qtd"_s),
          i(u"in_tipo"_s),
          i(u"in_edit"_s),
          i(u"in_icon"_s),
          i(u"set_acionamento"_s),
          i(u"set_monitoramento"_s),
          i(u"set_status"_s),
          i(u"rel_mon_out"_s)},
         {},
         {},
         {}},
        {u"parametros"_s,
         {i(u"alfa_atualiza_firmware"_s), i(u"beta_atualiza_firmware"_s),
          i(u"alfa_firmware_beta"_s), i(u"beta_firmware_beta"_s),
          i(u"alfa_substitui_dispositivos"_s), i(u"beta_substitui_dispositivos"_s),
          i(u"alfa_substitui_centrais"_s), i(u"beta_substitui_centrais"_s),
          i(u"cliente_atualiza_firmware"_s), i(u"cliente_atualiza_software"_s),
          i(u"alfa_atualiza_ordem_central"_s), i(u"beta_atualiza_ordem_central"_s)},
         {},
         {},
         {}},
    };
}
} // namespace

// Linear search by exact, case-sensitive name; returns the first match, or nullptr when the table
// has no such column. The pointer refers into columns, which for entities() lives for the rest of
// the program.
const Column *Entity::column(const QString &name) const
{
    // Iterating by const reference makes the returned address that of the element itself and not
    // of a loop copy.
    for (const Column &c : columns) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// The list is built on the first call. C++ initialises the static exactly once, even when several
// threads call at the same time, and the returned reference stays valid afterwards.
const QList<Entity> &entities()
{
    // makeEntities runs only here, so the list and its strings are allocated once.
    static const QList<Entity> all = makeEntities();
    return all;
}

// Looks a table up by exact name, in list order.
const Entity &entity(const QString &table)
{
    for (const Entity &e : entities()) {
        if (e.table == table)
            return e;
    }
    // An unknown name is treated as a programming error rather than bad input, so callers must
    // pass one of the 21 table names above.
    throw std::logic_error("unknown table");
}

} // namespace cloudsim
