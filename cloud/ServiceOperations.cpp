/*
 * Declares, as compile-time tables, the SOAP operations of the account and firmware services. Each
 * entry holds an operation's name, its ordered list of named parameters with xsd types, and its
 * return type. Several upload parameter lists are derived from the record descriptions instead of
 * written out. SoapService ties a table to its service names and an action pattern. find looks an
 * operation up by name, and soapAction builds the operation's SOAPAction text from that pattern.
 * accountService and firmwareService return one shared instance each, and soapTypeName turns a
 * SoapType into its xsd type name.
 */
#include "cloud/ServiceOperations.h"

#include "model/RecordDescriptions.h"

#include <array>

namespace {

// Short aliases keep the long tables readable; soapTypeName renders Int as xsd:int and everything
// else as xsd:string.
constexpr SoapType I = SoapType::Int;
constexpr SoapType S = SoapType::String;

// The parameters of a record's upload operation, from the record's description.
template <class R>
constexpr auto uploadParameters()
{
    // One parameter per uploadOrder<R> entry, in that order, so reordering uploadOrder reorders
    // the operation's parameters. Being constexpr, a bad index fails the build rather than the
    // call.
    std::array<SoapParameter, uploadOrder<R>.size()> out{};
    for (std::size_t p = 0; p < out.size(); ++p) {
        const int i = uploadOrder<R>[p];
        // Any negative entry marks the slot of the int "opc" parameter rather than a record field.
        if (i < 0) {
            out[p] = {"opc", I};
            continue;
        }
        const RecordField<R> &field = RecordDescription<R>::fields[i];
        // The name is the field's upload name read through the pointer to member; a text field
        // becomes xsd:string and any other field xsd:int.
        out[p] = {field.nameIn(&RecordField<R>::upload), field.text ? S : I};
    }
    return out;
}

// Hand-written parameter lists follow, in the order given; several operations take a single int
// named "nulo".
constexpr SoapParameter account_get_server[] = {{"nulo", I}};
constexpr SoapParameter account_get_parametros[] = {{"nulo", I}};
constexpr SoapParameter account_get_tabela_usuarios[] = {{"nulo", I}};
constexpr SoapParameter account_get_tabela_usuarios_por_email[] = {{"email", S}};
constexpr SoapParameter account_get_tabela_usuarios_por_usuario[] = {{"usuario", S}};
// send_recovery_email mixes three string parameters with two ints, and the types must stay in this
// order.
constexpr SoapParameter account_send_recovery_email[] = {
    {"usuario", S}, {"email", S}, {"nome", S}, {"client", I}, {"lang", I}};
constexpr SoapParameter account_replace_device[] = {
    {"id", I}, {"ucl_id", I}, {"tipo", I}, {"oldMac", I}, {"newMac", I}};
constexpr SoapParameter account_get_um_usuario[] = {{"id", I}};
constexpr SoapParameter account_get_um_usuario_update[] = {{"id", I}};
constexpr SoapParameter account_get_tabela_usuarios_client[] = {{"nulo", I}};
constexpr SoapParameter account_get_um_usuario_client[] = {{"id", I}};
// Name and password go as strings, and the accountOperations entry returns the id as an int.
constexpr SoapParameter account_get_usuario_id[] = {{"nome", S}, {"senha", S}};
constexpr SoapParameter account_get_usuario_id_client[] = {
    {"nome", S}, {"senha", S}, {"cliente", I}};
// The central listing carries both the local id and the user's name and password.
constexpr SoapParameter account_get_tabela_centrais[] = {
    {"user_central_local_id", I}, {"nome_usuario", S}, {"senha_usuario", S}};
constexpr SoapParameter account_get_uma_central[] = {
    {"user_id", I}, {"id", I}, {"nome_usuario", S}, {"senha_usuario", S}};
constexpr SoapParameter account_get_tabela_gerador[] = {{"nulo", I}};
constexpr SoapParameter account_get_tabela_icones[] = {{"nulo", I}};
constexpr SoapParameter account_get_tabela_icones_cliente[] = {{"cliente", I}};
constexpr SoapParameter account_get_tabela_dispositivos[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_um_dispositivo[] = {{"user_central_local_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_cargas[] = {{"dispositivos_id", I}};
constexpr SoapParameter account_get_tabela_cargas_monitoramento[] = {{"dispositivos_id", I}};
constexpr SoapParameter account_get_uma_carga[] = {{"dispositivo_id", I}, {"id", I}};
constexpr SoapParameter account_get_uma_carga_monitoramento[] = {{"dispositivo_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_iavs[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_um_iav[] = {{"user_central_local_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_iavs_canais[] = {{"iavs_id", I}};
constexpr SoapParameter account_get_um_iav_canal[] = {{"iav_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_iavs_irs[] = {{"iavs_canais_id", I}};
constexpr SoapParameter account_get_um_iav_ir[] = {{"iavs_canais_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_cenas[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_tabela_cenas_por_usuario[] = {{"user_id", I}};
constexpr SoapParameter account_get_uma_cena[] = {{"user_central_local_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_cenas_agendamento[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_uma_cena_agendamento[] = {{"user_central_local_id", I},
                                                              {"id", I}};
constexpr SoapParameter account_get_tabela_cenas_cargas_blocos[] = {{"cenas_id", I},
                                                                    {"user_central_local", I}};
constexpr SoapParameter account_get_uma_cena_carga_bloco[] = {{"cenas_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_keypads[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_um_keypad[] = {{"user_central_local_id", I}, {"id", I}};
constexpr SoapParameter account_get_um_keypad_by_mac[] = {{"user_central_local_id", I}, {"mac", S}};
constexpr SoapParameter account_get_tabela_keypads_keys[] = {{"keypad_id", I}};
constexpr SoapParameter account_get_um_keypad_key[] = {{"keypad_id", I}, {"id", I}};
constexpr SoapParameter account_get_tabela_users_centrals_locals[] = {{"nulo", I}};
constexpr SoapParameter account_get_tabela_users_centrals_locals_client[] = {{"client", I}};
constexpr SoapParameter account_get_um_user_central_local[] = {{"id", I}};
constexpr SoapParameter account_get_um_user_central_local_client[] = {{"id", I}};
// Written out by hand with 19 parameters, so changes to the user record do not reach it; opc sits
// second to last, before def_lang.
constexpr SoapParameter account_sync_user[] = {
    {"id", I},          {"user_id", I},       {"nome", S},   {"email", S},      {"nomecadastro", S},
    {"senha", S},       {"administrador", I}, {"bairro", S}, {"logradouro", S}, {"numero", S},
    {"complemento", S}, {"cidade", S},        {"uf", S},     {"pais", S},       {"cep", S},
    {"telefone1", S},   {"telefone2", S},     {"opc", I},    {"def_lang", I}};
// Unlike sync_user, this list follows Tusuario's description, so editing that description or its
// upload order changes this operation's parameters.
constexpr auto account_sync_user_client = uploadParameters<Tusuario>();
// A hand-written list of 21 parameters that sends both the old and the new e-mail.
constexpr SoapParameter account_sync_user_client_update[] = {
    {"id", I},        {"user_id", I},      {"login", S},   {"emailantigo", S},
    {"emailnovo", S}, {"nomecadastro", S}, {"senha", S},   {"administrador", I},
    {"bairro", S},    {"logradouro", S},   {"numero", S},  {"complemento", S},
    {"cidade", S},    {"uf", S},           {"pais", S},    {"cep", S},
    {"telefone1", S}, {"telefone2", S},    {"cliente", I}, {"opc", I},
    {"def_lang", I}};
// Only updates the language, by user id.
constexpr SoapParameter account_sync_user_lang[] = {{"id", I}, {"def_lang", I}};
// The central upload is hand-written and carries the user's name and password with the row.
constexpr SoapParameter account_sync_central[] = {
    {"id", I},   {"icones_id", I},    {"indice", I},
    {"mac", S},  {"nome", S},         {"versao_firmware", S},
    {"opc", I},  {"nome_usuario", S}, {"senha_usuario", S},
    {"ordem", I}};
// These uploads all derive from their record descriptions through uploadParameters, so their
// parameter names and types track those descriptions.
constexpr auto account_sync_device = uploadParameters<TDispositivos>();
constexpr auto account_sync_charge = uploadParameters<TCargas>();
constexpr auto account_sync_charge_monitor = uploadParameters<TcargasMonitoramento>();
constexpr auto account_sync_iav = uploadParameters<Tiavs>();
constexpr auto account_sync_iav_channel = uploadParameters<Tiavscanais>();
constexpr auto account_sync_iav_ir = uploadParameters<Tiavsirs>();
constexpr auto account_sync_keypad = uploadParameters<Tkeypad>();
constexpr auto account_sync_keypad_key = uploadParameters<Tkeypadkey>();
// sync_scene is a hand-written list of 9 parameters, while the scene task below is derived from
// Tcenas.
constexpr SoapParameter account_sync_scene[] = {{"id", I},        {"user_central_local_id", I},
                                                {"icones_id", I}, {"nome", S},
                                                {"descricao", S}, {"protegido", I},
                                                {"key", I},       {"opc", I},
                                                {"user_id", I}};
constexpr auto account_sync_scene_task = uploadParameters<Tcenas>();
constexpr auto account_sync_scene_charge_block = uploadParameters<Tcenascargasblocos>();
constexpr SoapParameter account_get_user_central_local[] = {{"nome", S}, {"senha", S}};
constexpr SoapParameter account_get_user_central_local_client[] = {
    {"nome", S}, {"senha", S}, {"cliente", I}};
constexpr auto account_sync_user_central_local = uploadParameters<Tusercentrallocal>();
constexpr SoapParameter account_get_tabela_iats[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_tabela_iat_senhas[] = {{"dispositivos_id", I}};
constexpr SoapParameter account_get_uma_iat_senha[] = {{"id", I}};
constexpr SoapParameter account_get_tabela_seguranca[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_um_iat[] = {{"dispositivo_id", I}, {"id", I}};
constexpr SoapParameter account_get_uma_seguranca[] = {{"id", I}};
constexpr SoapParameter account_get_uma_seguranca_new[] = {{"id", I}};
// A hand-written iat upload of 10 parameters, where mac is typed as an int.
constexpr SoapParameter account_sync_iat[] = {{"id", I},
                                              {"user_central_local_id", I},
                                              {"dispositivo_id", I},
                                              {"nome", S},
                                              {"mac", I},
                                              {"tipo", I},
                                              {"buzzer", I},
                                              {"led", I},
                                              {"tamanho_senha", I},
                                              {"opc", I}};
// The iat password upload derives from Tsenhakey's description.
constexpr auto account_sync_iat_senhas = uploadParameters<Tsenhakey>();
// The older security upload has 15 parameters; sync_security_new below has 28 and adds mac,
// udpport, network and recording settings, ret and sessionid.
constexpr SoapParameter account_sync_security[] = {{"id", I},       {"user_central_local_id", I},
                                                   {"zonas_id", I}, {"icones_id", I},
                                                   {"nome", S},     {"tipo", I},
                                                   {"url", S},      {"protegido", I},
                                                   {"IP", S},       {"user", S},
                                                   {"pass", S},     {"alarm", I},
                                                   {"codigo", S},   {"port", I},
                                                   {"opc", I}};
constexpr SoapParameter account_sync_security_new[] = {{"id", I},
                                                       {"user_central_local_id", I},
                                                       {"zonas_id", I},
                                                       {"icones_id", I},
                                                       {"nome", S},
                                                       {"tipo", I},
                                                       {"url", S},
                                                       {"protegido", I},
                                                       {"IP", S},
                                                       {"mac", S},
                                                       {"user", S},
                                                       {"pass", S},
                                                       {"alarm", I},
                                                       {"codigo", S},
                                                       {"port", I},
                                                       {"udpport", I},
                                                       {"submask", S},
                                                       {"gateway", S},
                                                       {"hostname", S},
                                                       {"maxbps", I},
                                                       {"monmode", S},
                                                       {"sslport", I},
                                                       {"tcpmaxconn", I},
                                                       {"transferplan", S},
                                                       {"usehddownload", I},
                                                       {"ret", I},
                                                       {"sessionid", S},
                                                       {"opc", I}};
// The listing that pairs with sync_security_new; it takes the same single id as the older listing.
constexpr SoapParameter account_get_tabela_seguranca_new[] = {{"user_central_local_id", I}};
constexpr SoapParameter account_get_tabela_ambientes[] = {{"ucl_id", I}};
constexpr SoapParameter account_get_um_ambiente[] = {{"ucl_id", I}, {"id", I}};
// Ambiente, web control and control button each have a list, a single-row get and a derived
// upload.
constexpr auto account_sync_ambiente = uploadParameters<TAmbiente>();
constexpr SoapParameter account_get_tabela_controles_web[] = {{"ucl_id", I}};
constexpr SoapParameter account_get_um_controle_web[] = {{"ucl_id", I}, {"id", I}};
constexpr auto account_sync_controle_web = uploadParameters<TControleWeb>();
constexpr SoapParameter account_get_tabela_botoes_controle[] = {{"controle_id", I}};
constexpr SoapParameter account_get_um_botao_controle[] = {{"controle_id", I}, {"id", I}};
constexpr auto account_sync_botao_controle = uploadParameters<TBotaoControleWeb>();

// Each entry pairs an operation name with its parameter array and return type. Every sync_ entry
// returns an int. Among the gets, only get_server, get_usuario_id and get_usuario_id_client return
// ints; the rest return strings. find scans this table in order, so the first entry with a given
// name wins.
constexpr SoapOperation accountOperations[] = {
    {"get_server", account_get_server, I},
    {"get_parametros", account_get_parametros, S},
    {"get_tabela_usuarios", account_get_tabela_usuarios, S},
    {"get_tabela_usuarios_por_email", account_get_tabela_usuarios_por_email, S},
    {"get_tabela_usuarios_por_usuario", account_get_tabela_usuarios_por_usuario, S},
    {"send_recovery_email", account_send_recovery_email, I},
    {"replace_device", account_replace_device, I},
    {"get_um_usuario", account_get_um_usuario, S},
    {"get_um_usuario_update", account_get_um_usuario_update, S},
    {"get_tabela_usuarios_client", account_get_tabela_usuarios_client, S},
    {"get_um_usuario_client", account_get_um_usuario_client, S},
    {"get_usuario_id", account_get_usuario_id, I},
    {"get_usuario_id_client", account_get_usuario_id_client, I},
    {"get_tabela_centrais", account_get_tabela_centrais, S},
    {"get_uma_central", account_get_uma_central, S},
    {"get_tabela_gerador", account_get_tabela_gerador, S},
    {"get_tabela_icones", account_get_tabela_icones, S},
    {"get_tabela_icones_cliente", account_get_tabela_icones_cliente, S},
    {"get_tabela_dispositivos", account_get_tabela_dispositivos, S},
    {"get_um_dispositivo", account_get_um_dispositivo, S},
    {"get_tabela_cargas", account_get_tabela_cargas, S},
    {"get_tabela_cargas_monitoramento", account_get_tabela_cargas_monitoramento, S},
    {"get_uma_carga", account_get_uma_carga, S},
    {"get_uma_carga_monitoramento", account_get_uma_carga_monitoramento, S},
    {"get_tabela_iavs", account_get_tabela_iavs, S},
    {"get_um_iav", account_get_um_iav, S},
    {"get_tabela_iavs_canais", account_get_tabela_iavs_canais, S},
    {"get_um_iav_canal", account_get_um_iav_canal, S},
    {"get_tabela_iavs_irs", account_get_tabela_iavs_irs, S},
    {"get_um_iav_ir", account_get_um_iav_ir, S},
    {"get_tabela_cenas", account_get_tabela_cenas, S},
    {"get_tabela_cenas_por_usuario", account_get_tabela_cenas_por_usuario, S},
    {"get_uma_cena", account_get_uma_cena, S},
    {"get_tabela_cenas_agendamento", account_get_tabela_cenas_agendamento, S},
    {"get_uma_cena_agendamento", account_get_uma_cena_agendamento, S},
    {"get_tabela_cenas_cargas_blocos", account_get_tabela_cenas_cargas_blocos, S},
    {"get_uma_cena_carga_bloco", account_get_uma_cena_carga_bloco, S},
    {"get_tabela_keypads", account_get_tabela_keypads, S},
    {"get_um_keypad", account_get_um_keypad, S},
    {"get_um_keypad_by_mac", account_get_um_keypad_by_mac, S},
    {"get_tabela_keypads_keys", account_get_tabela_keypads_keys, S},
    {"get_um_keypad_key", account_get_um_keypad_key, S},
    {"get_tabela_users_centrals_locals", account_get_tabela_users_centrals_locals, S},
    {"get_tabela_users_centrals_locals_client", account_get_tabela_users_centrals_locals_client, S},
    {"get_um_user_central_local", account_get_um_user_central_local, S},
    {"get_um_user_central_local_client", account_get_um_user_central_local_client, S},
    {"sync_user", account_sync_user, I},
    {"sync_user_client", account_sync_user_client, I},
    {"sync_user_client_update", account_sync_user_client_update, I},
    {"sync_user_lang", account_sync_user_lang, I},
    {"sync_central", account_sync_central, I},
    {"sync_device", account_sync_device, I},
    {"sync_charge", account_sync_charge, I},
    {"sync_charge_monitor", account_sync_charge_monitor, I},
    {"sync_iav", account_sync_iav, I},
    {"sync_iav_channel", account_sync_iav_channel, I},
    {"sync_iav_ir", account_sync_iav_ir, I},
    {"sync_keypad", account_sync_keypad, I},
    {"sync_keypad_key", account_sync_keypad_key, I},
    {"sync_scene", account_sync_scene, I},
    {"sync_scene_task", account_sync_scene_task, I},
    {"sync_scene_charge_block", account_sync_scene_charge_block, I},
    {"get_user_central_local", account_get_user_central_local, S},
    {"get_user_central_local_client", account_get_user_central_local_client, S},
    {"sync_user_central_local", account_sync_user_central_local, I},
    {"get_tabela_iats", account_get_tabela_iats, S},
    {"get_tabela_iat_senhas", account_get_tabela_iat_senhas, S},
    {"get_uma_iat_senha", account_get_uma_iat_senha, S},
    {"get_tabela_seguranca", account_get_tabela_seguranca, S},
    {"get_um_iat", account_get_um_iat, S},
    {"get_uma_seguranca", account_get_uma_seguranca, S},
    {"get_uma_seguranca_new", account_get_uma_seguranca_new, S},
    {"sync_iat", account_sync_iat, I},
    {"sync_iat_senhas", account_sync_iat_senhas, I},
    {"sync_security", account_sync_security, I},
    {"sync_security_new", account_sync_security_new, I},
    {"get_tabela_seguranca_new", account_get_tabela_seguranca_new, S},
    {"get_tabela_ambientes", account_get_tabela_ambientes, S},
    {"get_um_ambiente", account_get_um_ambiente, S},
    {"sync_ambiente", account_sync_ambiente, I},
    {"get_tabela_controles_web", account_get_tabela_controles_web, S},
    {"get_um_controle_web", account_get_um_controle_web, S},
    {"sync_controle_web", account_sync_controle_web, I},
    {"get_tabela_botoes_controle", account_get_tabela_botoes_controle, S},
    {"get_um_botao_controle", account_get_um_botao_controle, S},
    {"sync_botao_controle", account_sync_botao_controle, I},
};

// Firmware lookup by product and major and minor version, with user, mac and a beta flag; the
// version numbers are ints and user and mac strings.
constexpr SoapParameter firmware_getfirmware[] = {{"produto", I},      {"maior_versao", I},
                                                  {"menor_versao", I}, {"usuario", S},
                                                  {"mac", S},          {"beta", I}};
constexpr SoapParameter firmware_gettabelarx[] = {{"produto", I}};

// The firmware service exposes only these two operations, and both return strings.
constexpr SoapOperation firmwareOperations[] = {
    {"getfirmware", firmware_getfirmware, S},
    {"gettabelarx", firmware_gettabelarx, S},
};

} // namespace

QString SoapService::soapAction(const SoapOperation &operation) const
{
    // Built in one piece: every call sends it.
    const QLatin1StringView pattern(soapActionPattern);
    constexpr QLatin1StringView placeholder("%operationName%");
    // A pattern without the placeholder is returned unchanged for every operation.
    const qsizetype at = pattern.indexOf(placeholder);
    if (at < 0)
        return pattern.toString();
    // With a pattern like "urn:kivoventrix#%operationName%", the operation "sync_user" gives
    // "urn:kivoventrix#sync_user".
    const QLatin1StringView name(operation.name);
    QString action;
    // Reserves the exact final length, so the three appends never reallocate.
    action.reserve(pattern.size() - placeholder.size() + name.size());
    // first(at) is the text before the placeholder, and sliced(...) is the text after it.
    action.append(pattern.first(at)).append(name).append(pattern.sliced(at + placeholder.size()));
    return action;
}

namespace {

// A UTF-16 code unit taken as its numeric value, comparable with the char overload below.
char32_t unitOf(QChar c)
{
    return c.unicode();
}

// The cast through unsigned char keeps bytes above 127 from turning into negative values that
// would never match.
char32_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

// Whether `name` is the operation's ASCII name, compared character by character once
// the lengths agree.
bool spells(QAnyStringView name, const SoapOperation &operation)
{
    // The length check comes first, so operation.name[i] is never read past its end. visit runs
    // the loop once per possible encoding of the view, and the comparison is by code unit and
    // case-sensitive.
    return name.size() == operation.nameLength && name.visit([&operation](auto view) {
        for (qsizetype i = 0; i < view.size(); ++i)
            if (unitOf(view.data()[i]) != unitOf(operation.name[i]))
                return false;
        return true;
    });
}

} // namespace

// A linear scan over the service's table; nullptr means no operation has that exact name.
const SoapOperation *SoapService::find(QAnyStringView name) const
{
    for (const auto &operation : operations)
        if (spells(name, operation))
            return &operation;
    return nullptr;
}

const SoapService &accountService()
{
    // A function-local static, built once on the first call with thread-safe initialisation, so
    // the returned reference stays valid for the program's life.
    static const SoapService service{"kivoventrix",
                                     "kivoventrixPort",
                                     "kivoventrixPortType",
                                     "urn:kivoventrix",
                                     "urn:kivoventrix#%operationName%",
                                     accountOperations};
    return service;
}

const SoapService &firmwareService()
{
    // Its action pattern has no placeholder, so soapAction gives the same action for both firmware
    // operations.
    static const SoapService service{"hellowsdl",     "hellowsdlPort",       "hellowsdlPortType",
                                     "urn:hellowsdl", "urn:hellowsdl#hello", firmwareOperations};
    return service;
}

QString soapTypeName(SoapType type)
{
    // Any type other than Int, including a future one, is named xsd:string.
    return type == SoapType::Int ? QStringLiteral("xsd:int") : QStringLiteral("xsd:string");
}
