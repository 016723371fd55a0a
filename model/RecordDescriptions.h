/*
 * Specialises RecordDescription for each record class with a table of RecordField rows and, for
 * the classes uploaded on their own, the upload `operation` name and `opcAt`. The XML readers
 * build their columns from these tables, so a field's XML slot decides whether it is read from the
 * service. In every table that has one, `opcAt` is the lowest upload slot that no field fills: 10
 * for TDispositivos, whose fields fill 0–9, and 15 for TCargas, whose fields fill 0–14 and 16–19.
 */
#pragma once

// The fields of the records that travel between the program, the account service, the
// backup file and kivoctl (see model/RecordFields.h). Each row: the member's name (the
// kivoctl JSON key), the member, then its slot in the service's XML rows, among the
// upload operation's arguments and in the backup file: a position alone when the format
// names it as the member, a name and a position otherwise, nothing when the format does
// not carry it. The upload's first argument is the id to send (the server id, also for a
// deletion).

#include "model/EstruturaDeDados.h"
#include "model/RecordFields.h"

// Devices: the XML, upload and backup positions agree (0–9). The backup names most fields in
// English (`ucl_id`, `icon_id`, `name`, `type`, `version`) and carries none of reconhecido,
// monitoramento or animado.
template <>
struct RecordDescription<TDispositivos>
{
    using R = TDispositivos;
    static constexpr const char *operation = "sync_device";
    // No field takes upload slot 10, the one after the last field's 9.
    static constexpr int opcAt = 10;
    // Row forms: `{"id", &R::id, 0, 0, 0}` puts id at position 0 of the XML row, the upload and
    // the backup, each time under its own name; `{"modificado", &R::modificado}` is in none of
    // them; `{"nome", &R::nome, 3, 3, {"name", 3}}` is position 3 everywhere but is called `name`
    // in the backup.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0, 0},
        {"modificado", &R::modificado},
        {"user_central_local_id", &R::user_central_local_id, 1, 1, {"ucl_id", 1}},
        {"icones_id", &R::icones_id, 2, 2, {"icon_id", 2}},
        {"nome", &R::nome, 3, 3, {"name", 3}},
        {"tipo", &R::tipo, 4, 4, {"type", 4}},
        {"versao", &R::versao, 5, 5, {"version", 5}},
        {"mac", &R::mac, 6, 6, 6},
        {"reconhecido", &R::reconhecido, 7, 7},
        {"monitoramento", &R::monitoramento, 8, 8},
        {"animado", &R::animado, 9, 9},
    };
};

// Loads: the first fifteen fields share one position in the XML and the upload (0–14), and then
// the formats part. offset is XML 15, upload 16, backup 10; range is 16, 17, 12;
// tipo_equipamento_mvx is 18, 18, 11 (as `type_mvx_device`); dimming_speed is 17, 19, 13.
template <>
struct RecordDescription<TCargas>
{
    using R = TCargas;
    static constexpr const char *operation = "sync_charge";
    // Upload slot 15 is the gap between set_status (14) and offset (16).
    static constexpr int opcAt = 15;
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0, 0},
        {"modificado", &R::modificado},
        {"dispositivos_id", &R::dispositivos_id, 1, 1, {"device_id", 1}},
        {"ambientes_id", &R::ambientes_id, 2, 2, {"room_id", 2}},
        {"icones_id", &R::icones_id, 3, 3, {"icon_id", 3}},
        {"mac", &R::mac, 4, 4, 4},
        {"canal", &R::canal, 5, 5, {"channel", 5}},
        {"tipo", &R::tipo, 6, 6, {"type", 6}},
        {"nome", &R::nome, 7, 7},
        {"status", &R::status, 8, 8},
        {"propriedades", &R::propriedades, 9, 9},
        {"editavel", &R::editavel, 10, 10},
        {"animado", &R::animado, 11, 11},
        {"set_acionamento", &R::set_acionamento, 12, 12, {"set_actuation", 7}},
        {"set_monitoramento", &R::set_monitoramento, 13, 13, {"set_monitoring", 8}},
        {"set_status", &R::set_status, 14, 14, 9},
        {"offset", &R::offset, 15, 16, 10},
        {"range", &R::range, 16, 17, 12},
        {"dimming_speed", &R::dimming_speed, 17, 19, 13},
        {"tipo_equipamento_mvx", &R::tipo_equipamento_mvx, 18, 18, {"type_mvx_device", 11}},
        {"ambiente_id_temp", &R::ambiente_id_temp},
    };
};

// The twelve XML positions are the same names at the same places as the first twelve of TCargas.
// No field has a backup slot.
template <>
struct RecordDescription<TcargasMonitoramento>
{
    using R = TcargasMonitoramento;
    static constexpr const char *operation = "sync_charge_monitor";
    static constexpr int opcAt = 12;
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"dispositivos_id", &R::dispositivos_id, 1, 1},
        {"ambientes_id", &R::ambientes_id, 2, 2},
        {"icones_id", &R::icones_id, 3, 3},
        {"mac", &R::mac, 4, 4},
        {"canal", &R::canal, 5, 5},
        {"tipo", &R::tipo, 6, 6},
        {"nome", &R::nome, 7, 7},
        {"status", &R::status, 8, 8},
        {"propriedades", &R::propriedades, 9, 9},
        {"editavel", &R::editavel, 10, 10},
        {"animado", &R::animado, 11, 11},
        {"ambiente_id_temp", &R::ambiente_id_temp},
    };
};

// The keypad's own formats; its kivoctl JSON is the device's followed by `entradas`.
template <>
struct RecordDescription<Tkeypad>
{
    using R = Tkeypad;
    static constexpr const char *operation = "sync_keypad";
    static constexpr int opcAt = 7;
    // There is no `modificado` row. From position 5 on, the formats order the fields differently:
    // versao is XML 5, upload 8, backup 7; tipo is 6, 5, 5; entradas is 7, 6, 6. No field takes
    // upload slot 7, which is opcAt.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0, 0},
        {"user_central_local_id", &R::user_central_local_id, 1, 1, {"ucl_id", 1}},
        {"icones_id", &R::icones_id, 2, 2, {"icon_id", 2}},
        {"nome", &R::nome, 3, 3, {"name", 3}},
        {"mac", &R::mac, 4, 4, 4},
        {"versao", &R::versao, 5, 8, {"version", 7}},
        {"tipo", &R::tipo, 6, 5, {"type", 5}},
        {"entradas", &R::entradas, 7, 6, {"entries", 6}},
    };
};

template <>
struct RecordDescription<Tkeypadkey>
{
    using R = Tkeypadkey;
    static constexpr const char *operation = "sync_keypad_key";
    static constexpr int opcAt = 6;
    // Every field keeps one position in all three formats; the backup renames tipo, funcao and
    // subfuncao to `type`, `function` and `subfunction`.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0, 0},
        {"modificado", &R::modificado},
        {"keypad_id", &R::keypad_id, 1, 1, 1},
        {"key", &R::key, 2, 2, 2},
        {"tipo", &R::tipo, 3, 3, {"type", 3}},
        {"funcao", &R::funcao, 4, 4, {"function", 4}},
        {"subfuncao", &R::subfuncao, 5, 5, {"subfunction", 5}},
    };
};

// `funcao` is the scene the password triggers, read and sent as the scene id.
template <>
struct RecordDescription<Tsenhakey>
{
    using R = Tsenhakey;
    static constexpr const char *operation = "sync_iat_senhas";
    static constexpr int opcAt = 7;
    // No backup slots. The XML and the upload call keypad_id `dispositivos_id` and funcao
    // `cena_id`. tipo is in no format, and subfuncao is only in the XML, at 3, so from tamanho on
    // each upload position is one below the XML one (tamanho 4 → 3, ordem 7 → 6).
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"keypad_id", &R::keypad_id, {"dispositivos_id", 1}, {"dispositivos_id", 1}},
        {"tipo", &R::tipo},
        {"funcao", &R::funcao, {"cena_id", 2}, {"cena_id", 2}},
        {"subfuncao", &R::subfuncao, 3},
        {"tamanho", &R::tamanho, 4, 3},
        {"senha", &R::senha, 5, 4},
        {"usuario", &R::usuario, 6, 5},
        {"ordem", &R::ordem, 7, 6},
    };
};

template <>
struct RecordDescription<Tiavs>
{
    using R = Tiavs;
    static constexpr const char *operation = "sync_iav";
    static constexpr int opcAt = 5;
    // The XML and upload positions agree, and there is no backup.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"user_central_local_id", &R::user_central_local_id, 1, 1},
        {"mac", &R::mac, 2, 2},
        {"modelo", &R::modelo, 3, 3},
        {"nome", &R::nome, 4, 4},
    };
};

template <>
struct RecordDescription<Tiavscanais>
{
    using R = Tiavscanais;
    static constexpr const char *operation = "sync_iav_channel";
    static constexpr int opcAt = 6;
    // iavs_id is `iav_id` at position 1 in both formats; the other fields keep their own names.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"iavs_id", &R::iavs_id, {"iav_id", 1}, {"iav_id", 1}},
        {"icones_id", &R::icones_id, 2, 2},
        {"nome", &R::nome, 3, 3},
        {"numero", &R::numero, 4, 4},
        {"quantidade", &R::quantidade, 5, 5},
    };
};

template <>
struct RecordDescription<Tiavsirs>
{
    using R = Tiavsirs;
    static constexpr const char *operation = "sync_iav_ir";
    static constexpr int opcAt = 7;
    // temp_id and temp_canais_id are in none of the formats.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"iavs_canais_id", &R::iavs_canais_id, 1, 1},
        {"icones_id", &R::icones_id, 2, 2},
        {"nome", &R::nome, 3, 3},
        {"codigo", &R::codigo, 4, 4},
        {"learning", &R::learning, 5, 5},
        {"key", &R::key, 6, 6},
        {"temp_id", &R::temp_id},
        {"temp_canais_id", &R::temp_canais_id},
    };
};

// Uploaded as a scheduled scene (task), which carries the schedule as well.
template <>
struct RecordDescription<Tcenas>
{
    using R = Tcenas;
    static constexpr const char *operation = "sync_scene_task";
    static constexpr int opcAt = 13;
    // user_id has no XML position (`{}`), so the service's scene rows never set it, yet it is
    // uploaded at 14 and backed up at 11. semana and dia swap places in the upload (11 and 10) but
    // not in the XML (10 and 11), and upload slot 13 is left free.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0, 0},
        {"modificado", &R::modificado},
        {"user_central_local_id", &R::user_central_local_id, 1, 1, {"ucl_id", 2}},
        {"user_id", &R::user_id, {}, 14, 11},
        {"icones_id", &R::icones_id, 2, 2, {"icon_id", 3}},
        {"nome", &R::nome, 3, 3, {"name", 4}},
        {"descricao", &R::descricao, 4, 4},
        {"protegido", &R::protegido, 5, 5},
        {"key", &R::key, 6, 6, 1},
        {"agendamento", &R::agendamento, 7, 7, {"scheduled", 5}},
        {"minuto", &R::minuto, 8, 8, {"minute", 6}},
        {"hora", &R::hora, 9, 9, {"hour", 7}},
        {"semana", &R::semana, 10, 11, {"week", 9}},
        {"dia", &R::dia, 11, 10, {"day", 8}},
        {"mes", &R::mes, 12, 12, {"month", 10}},
        {"temp_id", &R::temp_id},
        {"foi_migrado", &R::foi_migrado},
    };
};

template <>
struct RecordDescription<Tcenascargasblocos>
{
    using R = Tcenascargasblocos;
    static constexpr const char *operation = "sync_scene_charge_block";
    static constexpr int opcAt = 8;
    // carga_ou_canal_id is `cargas_id` at 2 in the XML and the upload, and `load_id` at 2 in the
    // backup. user_central_local_id is `ucl_id` in every format but sits at a different position
    // in each: XML 8, upload 9, backup 7, leaving upload slot 8 free.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0, 0},
        {"modificado", &R::modificado},
        {"cenas_id", &R::cenas_id, 1, 1, {"scenario_id", 1}},
        {"carga_ou_canal_id",
         &R::carga_ou_canal_id,
         {"cargas_id", 2},
         {"cargas_id", 2},
         {"load_id", 2}},
        {"blocos_id", &R::blocos_id, 3, 3, {"block_id", 3}},
        {"valor", &R::valor, 4, 4, {"value", 4}},
        {"subvalor", &R::subvalor, 5, 5, {"subvalue", 5}},
        {"valor_string", &R::valor_string, 6, 6},
        {"ordem", &R::ordem, 7, 7, {"order", 6}},
        {"user_central_local_id",
         &R::user_central_local_id,
         {"ucl_id", 8},
         {"ucl_id", 9},
         {"ucl_id", 7}},
        {"temp_ucl", &R::temp_ucl},
        {"foi_migrado", &R::foi_migrado},
    };
};

template <>
struct RecordDescription<Tusercentrallocal>
{
    using R = Tusercentrallocal;
    static constexpr const char *operation = "sync_user_central_local";
    static constexpr int opcAt = 4;
    // central_id is renamed `box_id` only in the backup.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0, 0},
        {"modificado", &R::modificado},
        {"user_id", &R::user_id, 1, 1, 1},
        {"central_id", &R::central_id, 2, 2, {"box_id", 2}},
        {"local_id", &R::local_id, 3, 3, 3},
        {"temp_id", &R::temp_id},
    };
};

// The central's upload also sends the login and stays with TCentral::sync.
template <>
struct RecordDescription<TCentral>
{
    using R = TCentral;
    // No operation or opcAt, and every upload slot is `{}`. indice is read from XML position 2 but
    // is not backed up; IP, ativo, conectado, step and the other rows without slots are in no
    // format.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, {}, 0},
        {"modificado", &R::modificado},
        {"icones_id", &R::icones_id, 1, {}, {"icon_id", 1}},
        {"indice", &R::indice, 2},
        {"mac", &R::mac, 3, {}, 2},
        {"nome", &R::nome, 4, {}, {"name", 3}},
        {"versao_firmware", &R::versao_firmware, 5, {}, {"firmware_version", 4}},
        {"IP", &R::IP},
        {"ativo", &R::ativo},
        {"conectado", &R::conectado},
        {"step", &R::step},
        {"objetivo", &R::objetivo},
        {"firmware_atualizado", &R::firmware_atualizado},
        {"enviar_configuracoes", &R::enviar_configuracoes},
        {"ordem", &R::ordem, 6, {}, {"order", 5}},
        {"temp_id", &R::temp_id},
        {"foi_migrado", &R::foi_migrado},
        {"ucl_id_temp", &R::ucl_id_temp},
        {"ucl_id_old_temp", &R::ucl_id_old_temp},
    };
};

template <>
struct RecordDescription<TAmbiente>
{
    using R = TAmbiente;
    static constexpr const char *operation = "sync_ambiente";
    static constexpr int opcAt = 4;
    // The upload names user_central_local_id `ucl_id`, while the XML keeps the member's name;
    // there is no backup.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"user_central_local_id", &R::user_central_local_id, 1, {"ucl_id", 1}},
        {"icones_id", &R::icones_id, 2, 2},
        {"nome", &R::nome, 3, 3},
        {"temp_ucl", &R::temp_ucl},
        {"temp_id", &R::temp_id},
    };
};

template <>
struct RecordDescription<TControleWeb>
{
    using R = TControleWeb;
    static constexpr const char *operation = "sync_controle_web";
    static constexpr int opcAt = 4;
    // Same layout as TAmbiente: `ucl_id` in the upload, the member's names in the XML, no backup.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"user_central_local_id", &R::user_central_local_id, 1, {"ucl_id", 1}},
        {"icones_id", &R::icones_id, 2, 2},
        {"nome", &R::nome, 3, 3},
        {"temp_id", &R::temp_id},
        {"temp_ucl", &R::temp_ucl},
    };
};

template <>
struct RecordDescription<TBotaoControleWeb>
{
    using R = TBotaoControleWeb;
    static constexpr const char *operation = "sync_botao_controle";
    static constexpr int opcAt = 8;
    // Positions 0–7 agree in the XML and the upload; the four temp fields are in no format.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"controle_id", &R::controle_id, 1, 1},
        {"iav_ir_id", &R::iav_ir_id, 2, 2},
        {"key", &R::key, 3, 3},
        {"keypos", &R::keypos, 4, 4},
        {"tipo", &R::tipo, 5, 5},
        {"funcao", &R::funcao, 6, 6},
        {"subfuncao", &R::subfuncao, 7, 7},
        {"temp_id", &R::temp_id},
        {"temp_controle_id", &R::temp_controle_id},
        {"temp_ucl", &R::temp_ucl},
        {"temp_iav_ir_id", &R::temp_iav_ir_id},
    };
};

// Uploaded with the client (sync_user_client). The login answers carry the first
// `loginAttributes` attributes of the XML rows, the account-update answer all of them.
template <>
struct RecordDescription<Tusuario>
{
    using R = Tusuario;
    static constexpr const char *operation = "sync_user_client";
    static constexpr int opcAt = 18;
    // usuarioColumns copies the first seven XML columns, which are positions 0–6.
    static constexpr int loginAttributes = 7;
    // The XML and upload orders differ: senha is XML 3 but upload 5, email is XML 4 but upload 3,
    // and client is XML 5 but upload 17, as `cliente`. def_lang is only uploaded (19), and
    // email_antigo is in no format.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0, 0},
        {"modificado", &R::modificado},
        {"user_id", &R::user_id, 1, 1},
        {"nome", &R::nome, 2, 2},
        {"email", &R::email, 4, 3},
        {"email_antigo", &R::email_antigo},
        {"nomecadastro", &R::nomecadastro, 7, 4},
        {"senha", &R::senha, 3, 5},
        {"administrador", &R::administrador, 6, 6},
        {"bairro", &R::bairro, 8, 7},
        {"logradouro", &R::logradouro, 9, 8},
        {"numero", &R::numero, 10, 9},
        {"complemento", &R::complemento, 11, 10},
        {"cidade", &R::cidade, 12, 11},
        {"uf", &R::uf, 13, 12},
        {"pais", &R::pais, 14, 13},
        {"cep", &R::cep, 15, 14},
        {"telefone1", &R::telefone1, 16, 15},
        {"telefone2", &R::telefone2, 17, 16},
        {"client", &R::client, 5, {"cliente", 17}},
        {"def_lang", &R::def_lang, {}, 19},
    };
};

template <>
struct RecordDescription<Ticone>
{
    using R = Ticone;
    // Icons are read only from XML and have no upload or backup slot. arquivo is the `file`
    // attribute; central is position 11 and cortina 12, although they are listed the other way
    // round, and the columns follow the positions.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0},
        {"modificado", &R::modificado},
        {"nome", &R::nome, 1},
        {"arquivo", &R::arquivo, {"file", 2}},
        {"cena", &R::cena, 3},
        {"dispositivos", &R::dispositivos, 4},
        {"controle", &R::controle, 5},
        {"monitoramento", &R::monitoramento, 6},
        {"ambiente", &R::ambiente, 7},
        {"botao_controle", &R::botao_controle, 8},
        {"keypad", &R::keypad, 9},
        {"carga", &R::carga, 10},
        {"cortina", &R::cortina, 12},
        {"central", &R::central, 11},
        {"animado", &R::animado, 13},
        {"relay", &R::relay, 14},
        {"dimmerizavel", &R::dimmerizavel, 15},
    };
};

template <>
struct RecordDescription<Tgerador>
{
    using R = Tgerador;
    // Generators are read only from XML. Positions 0–22 follow this listing one by one, so the
    // columns read the fields in the order shown.
    static constexpr RecordField<R> fields[] = {
        {"id", &R::id, 0},
        {"modificado", &R::modificado},
        {"icones_id", &R::icones_id, 1},
        {"nome", &R::nome, 2},
        {"tipo", &R::tipo, 3},
        {"device", &R::device, 4},
        {"versao", &R::versao, 5},
        {"cod", &R::cod, 6},
        {"out_qtd", &R::out_qtd, 7},
        {"out_tipo", &R::out_tipo, 8},
        {"out_edit", &R::out_edit, 9},
        {"out_icon", &R::out_icon, 10},
        {"mon_qtd", &R::mon_qtd, 11},
        {"mon_tipo", &R::mon_tipo, 12},
        {"mon_edit", &R::mon_edit, 13},
        {"mon_icon", &R::mon_icon, 14},
        {"in_qtd", &R::in_qtd, 15},
        {"in_tipo", &R::in_tipo, 16},
        {"in_edit", &R::in_edit, 17},
        {"in_icon", &R::in_icon, 18},
        {"set_acionamento", &R::set_acionamento, 19},
        {"set_monitoramento", &R::set_monitoramento, 20},
        {"set_status", &R::set_status, 21},
        {"rel_mon_out", &R::rel_mon_out, 22},
    };
};
