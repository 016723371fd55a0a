/*
 * Maps each account-service operation to one SoapPortType call. Each method passes a literal equal
 * to its own name and its arguments in signature order, through callInt for int answers or
 * callText for text answers. GetkivoventrixPortType asks resolvePortType for a transport and an
 * endpoint of accountService() and builds a fresh interface on them, as the firmware factory does
 * with firmwareService(). The methods keep no state of their own: all they use is what the
 * constructor hands to the base class.
 */
#include "cloud/kivoventrixPortType.h"

#include "cloud/SoapClient.h"

using namespace Qt::StringLiterals;

// The transport is a shared_ptr, so this interface shares it with any other holder. The endpoint
// is moved in as a copy of its own.
kivoventrixPortType::kivoventrixPortType(std::shared_ptr<SoapTransport> transport, QString endpoint)
    : SoapPortType(accountService(), std::move(transport), std::move(endpoint))
{}

// The defaults live in the header. The two values bound here come from resolvePortType for the
// account service, not the firmware one.
std::unique_ptr<kivoventrixPortType> GetkivoventrixPortType(bool UseWSDL, const QString &Addr,
                                                            SoapClient *HTTPRIO)
{
    auto [transport, endpoint] = resolvePortType(accountService(), UseWSDL, Addr, HTTPRIO);
    return std::make_unique<kivoventrixPortType>(std::move(transport), std::move(endpoint));
}

// nulo is sent unchanged, and the answer is read through callInt, so this getter yields an int,
// not text.
int kivoventrixPortType::get_server(int nulo)
{
    return callInt(u"get_server"_s, {nulo});
}

// Sends nulo as is. The nulo-only text getters (this one, get_tabela_usuarios,
// get_tabela_usuarios_client, get_tabela_gerador, get_tabela_icones and
// get_tabela_users_centrals_locals) differ only in the operation name.
QString kivoventrixPortType::get_parametros(int nulo)
{
    return callText(u"get_parametros"_s, {nulo});
}

QString kivoventrixPortType::get_tabela_usuarios(int nulo)
{
    return callText(u"get_tabela_usuarios"_s, {nulo});
}

// Looks a user up by a text key instead of an id; the next method does the same with usuario.
QString kivoventrixPortType::get_tabela_usuarios_por_email(const QString &email)
{
    return callText(u"get_tabela_usuarios_por_email"_s, {email});
}

QString kivoventrixPortType::get_tabela_usuarios_por_usuario(const QString &usuario)
{
    return callText(u"get_tabela_usuarios_por_usuario"_s, {usuario});
}

// The five values go positionally, so swapping usuario and email in the list would send each one
// under the other's slot.
int kivoventrixPortType::send_recovery_email(const QString &usuario, const QString &email,
                                             const QString &nome, int client, int lang)
{
    return callInt(u"send_recovery_email"_s, {usuario, email, nome, client, lang});
}

// Both MAC values travel as int here, unlike the text mac of get_um_keypad_by_mac and
// sync_security_new.
int kivoventrixPortType::replace_device(int id, int ucl_id, int tipo, int oldMac, int newMac)
{
    return callInt(u"replace_device"_s, {id, ucl_id, tipo, oldMac, newMac});
}

// get_um_usuario, get_um_usuario_update and get_um_usuario_client each take one id and differ only
// in the operation name.
QString kivoventrixPortType::get_um_usuario(int id)
{
    return callText(u"get_um_usuario"_s, {id});
}

QString kivoventrixPortType::get_um_usuario_update(int id)
{
    return callText(u"get_um_usuario_update"_s, {id});
}

QString kivoventrixPortType::get_tabela_usuarios_client(int nulo)
{
    return callText(u"get_tabela_usuarios_client"_s, {nulo});
}

QString kivoventrixPortType::get_um_usuario_client(int id)
{
    return callText(u"get_um_usuario_client"_s, {id});
}

// nome and senha are sent exactly as passed. No hashing or trimming happens on this side.
int kivoventrixPortType::get_usuario_id(const QString &nome, const QString &senha)
{
    return callInt(u"get_usuario_id"_s, {nome, senha});
}

// The client variant appends cliente after the same two credentials.
int kivoventrixPortType::get_usuario_id_client(const QString &nome, const QString &senha,
                                               int cliente)
{
    return callInt(u"get_usuario_id_client"_s, {nome, senha, cliente});
}

// The id comes first and the two credentials follow it.
QString kivoventrixPortType::get_tabela_centrais(int user_central_local_id,
                                                 const QString &nome_usuario,
                                                 const QString &senha_usuario)
{
    return callText(u"get_tabela_centrais"_s, {user_central_local_id, nome_usuario, senha_usuario});
}

// user_id and id come before the credentials. The order differs from get_tabela_centrais, so the
// lists must follow each signature exactly.
QString kivoventrixPortType::get_uma_central(int user_id, int id, const QString &nome_usuario,
                                             const QString &senha_usuario)
{
    return callText(u"get_uma_central"_s, {user_id, id, nome_usuario, senha_usuario});
}

QString kivoventrixPortType::get_tabela_gerador(int nulo)
{
    return callText(u"get_tabela_gerador"_s, {nulo});
}

QString kivoventrixPortType::get_tabela_icones(int nulo)
{
    return callText(u"get_tabela_icones"_s, {nulo});
}

QString kivoventrixPortType::get_tabela_icones_cliente(int cliente)
{
    return callText(u"get_tabela_icones_cliente"_s, {cliente});
}

// The device getters pair a list call taking one parent id with a single-row call taking that
// parent id first and the row id second.
QString kivoventrixPortType::get_tabela_dispositivos(int user_central_local_id)
{
    return callText(u"get_tabela_dispositivos"_s, {user_central_local_id});
}

QString kivoventrixPortType::get_um_dispositivo(int user_central_local_id, int id)
{
    return callText(u"get_um_dispositivo"_s, {user_central_local_id, id});
}

QString kivoventrixPortType::get_tabela_cargas(int dispositivos_id)
{
    return callText(u"get_tabela_cargas"_s, {dispositivos_id});
}

// Takes the same single id as get_tabela_cargas; only the operation name differs.
QString kivoventrixPortType::get_tabela_cargas_monitoramento(int dispositivos_id)
{
    return callText(u"get_tabela_cargas_monitoramento"_s, {dispositivos_id});
}

QString kivoventrixPortType::get_uma_carga(int dispositivo_id, int id)
{
    return callText(u"get_uma_carga"_s, {dispositivo_id, id});
}

// The monitoring single-row call keeps get_uma_carga's order: dispositivo_id, then id.
QString kivoventrixPortType::get_uma_carga_monitoramento(int dispositivo_id, int id)
{
    return callText(u"get_uma_carga_monitoramento"_s, {dispositivo_id, id});
}

QString kivoventrixPortType::get_tabela_iavs(int user_central_local_id)
{
    return callText(u"get_tabela_iavs"_s, {user_central_local_id});
}

QString kivoventrixPortType::get_um_iav(int user_central_local_id, int id)
{
    return callText(u"get_um_iav"_s, {user_central_local_id, id});
}

// The ids chain: get_tabela_iavs gives rows whose ids feed get_tabela_iavs_canais, whose ids feed
// get_tabela_iavs_irs.
QString kivoventrixPortType::get_tabela_iavs_canais(int iavs_id)
{
    return callText(u"get_tabela_iavs_canais"_s, {iavs_id});
}

QString kivoventrixPortType::get_um_iav_canal(int iav_id, int id)
{
    return callText(u"get_um_iav_canal"_s, {iav_id, id});
}

QString kivoventrixPortType::get_tabela_iavs_irs(int iavs_canais_id)
{
    return callText(u"get_tabela_iavs_irs"_s, {iavs_canais_id});
}

QString kivoventrixPortType::get_um_iav_ir(int iavs_canais_id, int id)
{
    return callText(u"get_um_iav_ir"_s, {iavs_canais_id, id});
}

QString kivoventrixPortType::get_tabela_cenas(int user_central_local_id)
{
    return callText(u"get_tabela_cenas"_s, {user_central_local_id});
}

// Takes a user id instead of the central-local id that get_tabela_cenas takes.
QString kivoventrixPortType::get_tabela_cenas_por_usuario(int user_id)
{
    return callText(u"get_tabela_cenas_por_usuario"_s, {user_id});
}

QString kivoventrixPortType::get_uma_cena(int user_central_local_id, int id)
{
    return callText(u"get_uma_cena"_s, {user_central_local_id, id});
}

QString kivoventrixPortType::get_tabela_cenas_agendamento(int user_central_local_id)
{
    return callText(u"get_tabela_cenas_agendamento"_s, {user_central_local_id});
}

QString kivoventrixPortType::get_uma_cena_agendamento(int user_central_local_id, int id)
{
    return callText(u"get_uma_cena_agendamento"_s, {user_central_local_id, id});
}

// Here cenas_id comes first and the central-local value second, the reverse of most other two-id
// calls.
QString kivoventrixPortType::get_tabela_cenas_cargas_blocos(int cenas_id, int user_central_local)
{
    return callText(u"get_tabela_cenas_cargas_blocos"_s, {cenas_id, user_central_local});
}

QString kivoventrixPortType::get_uma_cena_carga_bloco(int cenas_id, int id)
{
    return callText(u"get_uma_cena_carga_bloco"_s, {cenas_id, id});
}

QString kivoventrixPortType::get_tabela_keypads(int user_central_local_id)
{
    return callText(u"get_tabela_keypads"_s, {user_central_local_id});
}

QString kivoventrixPortType::get_um_keypad(int user_central_local_id, int id)
{
    return callText(u"get_um_keypad"_s, {user_central_local_id, id});
}

// Looks the row up by a text mac instead of the numeric id that get_um_keypad takes.
QString kivoventrixPortType::get_um_keypad_by_mac(int user_central_local_id, const QString &mac)
{
    return callText(u"get_um_keypad_by_mac"_s, {user_central_local_id, mac});
}

QString kivoventrixPortType::get_tabela_keypads_keys(int keypad_id)
{
    return callText(u"get_tabela_keypads_keys"_s, {keypad_id});
}

QString kivoventrixPortType::get_um_keypad_key(int keypad_id, int id)
{
    return callText(u"get_um_keypad_key"_s, {keypad_id, id});
}

QString kivoventrixPortType::get_tabela_users_centrals_locals(int nulo)
{
    return callText(u"get_tabela_users_centrals_locals"_s, {nulo});
}

// The client variants of the central-local getters take a client number or an id in place of nulo.
QString kivoventrixPortType::get_tabela_users_centrals_locals_client(int client)
{
    return callText(u"get_tabela_users_centrals_locals_client"_s, {client});
}

QString kivoventrixPortType::get_um_user_central_local(int id)
{
    return callText(u"get_um_user_central_local"_s, {id});
}

QString kivoventrixPortType::get_um_user_central_local_client(int id)
{
    return callText(u"get_um_user_central_local_client"_s, {id});
}

// Nineteen values, sent positionally, and opc and def_lang come last. A list shorter or reordered
// against the signature would shift every later value.
int kivoventrixPortType::sync_user(int id, int user_id, const QString &nome, const QString &email,
                                   const QString &nomecadastro, const QString &senha,
                                   int administrador, const QString &bairro,
                                   const QString &logradouro, const QString &numero,
                                   const QString &complemento, const QString &cidade,
                                   const QString &uf, const QString &pais, const QString &cep,
                                   const QString &telefone1, const QString &telefone2, int opc,
                                   int def_lang)
{
    return callInt(u"sync_user"_s, {id, user_id, nome, email, nomecadastro, senha, administrador,
                                    bairro, logradouro, numero, complemento, cidade, uf, pais, cep,
                                    telefone1, telefone2, opc, def_lang});
}

// Twenty-one values. login replaces nome, a pair of old and new emails replaces email, and cliente
// sits just before opc and def_lang.
int kivoventrixPortType::sync_user_client_update(
    int id, int user_id, const QString &login, const QString &emailantigo, const QString &emailnovo,
    const QString &nomecadastro, const QString &senha, int administrador, const QString &bairro,
    const QString &logradouro, const QString &numero, const QString &complemento,
    const QString &cidade, const QString &uf, const QString &pais, const QString &cep,
    const QString &telefone1, const QString &telefone2, int cliente, int opc, int def_lang)
{
    return callInt(
        u"sync_user_client_update"_s,
        {id,        user_id,    login,   emailantigo, emailnovo, nomecadastro, senha, administrador,
         bairro,    logradouro, numero,  complemento, cidade,    uf,           pais,  cep,
         telefone1, telefone2,  cliente, opc,         def_lang});
}

// Sends only id and def_lang, so the language can change without the full nineteen-value
// sync_user.
int kivoventrixPortType::sync_user_lang(int id, int def_lang)
{
    return callInt(u"sync_user_lang"_s, {id, def_lang});
}

// Ten values, with nome_usuario and senha_usuario placed between opc and ordem rather than at the
// end.
int kivoventrixPortType::sync_central(int id, int icones_id, int indice, const QString &mac,
                                      const QString &nome, const QString &versao_firmware, int opc,
                                      const QString &nome_usuario, const QString &senha_usuario,
                                      int ordem)
{
    return callInt(u"sync_central"_s, {id, icones_id, indice, mac, nome, versao_firmware, opc,
                                       nome_usuario, senha_usuario, ordem});
}

// Nine values. Here opc comes before user_id instead of being last.
int kivoventrixPortType::sync_scene(int id, int user_central_local_id, int icones_id,
                                    const QString &nome, const QString &descricao, int protegido,
                                    int key, int opc, int user_id)
{
    return callInt(u"sync_scene"_s, {id, user_central_local_id, icones_id, nome, descricao,
                                     protegido, key, opc, user_id});
}

QString kivoventrixPortType::get_user_central_local(const QString &nome, const QString &senha)
{
    return callText(u"get_user_central_local"_s, {nome, senha});
}

QString kivoventrixPortType::get_user_central_local_client(const QString &nome,
                                                           const QString &senha, int cliente)
{
    return callText(u"get_user_central_local_client"_s, {nome, senha, cliente});
}

// get_tabela_iats takes the central-local id, while get_tabela_iat_senhas below takes a device id.
QString kivoventrixPortType::get_tabela_iats(int user_central_local_id)
{
    return callText(u"get_tabela_iats"_s, {user_central_local_id});
}

QString kivoventrixPortType::get_tabela_iat_senhas(int dispositivos_id)
{
    return callText(u"get_tabela_iat_senhas"_s, {dispositivos_id});
}

// get_uma_iat_senha, get_uma_seguranca and get_uma_seguranca_new take a single id, with no parent
// id.
QString kivoventrixPortType::get_uma_iat_senha(int id)
{
    return callText(u"get_uma_iat_senha"_s, {id});
}

QString kivoventrixPortType::get_tabela_seguranca(int user_central_local_id)
{
    return callText(u"get_tabela_seguranca"_s, {user_central_local_id});
}

QString kivoventrixPortType::get_um_iat(int dispositivo_id, int id)
{
    return callText(u"get_um_iat"_s, {dispositivo_id, id});
}

QString kivoventrixPortType::get_uma_seguranca(int id)
{
    return callText(u"get_uma_seguranca"_s, {id});
}

QString kivoventrixPortType::get_uma_seguranca_new(int id)
{
    return callText(u"get_uma_seguranca_new"_s, {id});
}

// Ten values. mac is an int here, and opc is last.
int kivoventrixPortType::sync_iat(int id, int user_central_local_id, int dispositivo_id,
                                  const QString &nome, int mac, int tipo, int buzzer, int led,
                                  int tamanho_senha, int opc)
{
    return callInt(u"sync_iat"_s, {id, user_central_local_id, dispositivo_id, nome, mac, tipo,
                                   buzzer, led, tamanho_senha, opc});
}

// Fifteen values, with port and opc last. sync_security_new is the larger form.
int kivoventrixPortType::sync_security(int id, int user_central_local_id, int zonas_id,
                                       int icones_id, const QString &nome, int tipo,
                                       const QString &url, int protegido, const QString &IP,
                                       const QString &user, const QString &pass, int alarm,
                                       const QString &codigo, int port, int opc)
{
    return callInt(u"sync_security"_s, {id, user_central_local_id, zonas_id, icones_id, nome, tipo,
                                        url, protegido, IP, user, pass, alarm, codigo, port, opc});
}

// Twenty-eight values. mac follows IP, and the added network fields sit between port and opc. The
// one-per-line list makes each position easy to check against the signature.
int kivoventrixPortType::sync_security_new(
    int id, int user_central_local_id, int zonas_id, int icones_id, const QString &nome, int tipo,
    const QString &url, int protegido, const QString &IP, const QString &mac, const QString &user,
    const QString &pass, int alarm, const QString &codigo, int port, int udpport,
    const QString &submask, const QString &gateway, const QString &hostname, int maxbps,
    const QString &monmode, int sslport, int tcpmaxconn, const QString &transferplan,
    int usehddownload, int ret, const QString &sessionid, int opc)
{
    return callInt(u"sync_security_new"_s, {id,
                                            user_central_local_id,
                                            zonas_id,
                                            icones_id,
                                            nome,
                                            tipo,
                                            url,
                                            protegido,
                                            IP,
                                            mac,
                                            user,
                                            pass,
                                            alarm,
                                            codigo,
                                            port,
                                            udpport,
                                            submask,
                                            gateway,
                                            hostname,
                                            maxbps,
                                            monmode,
                                            sslport,
                                            tcpmaxconn,
                                            transferplan,
                                            usehddownload,
                                            ret,
                                            sessionid,
                                            opc});
}

// The text counterpart of get_tabela_seguranca, with the same single central-local id.
QString kivoventrixPortType::get_tabela_seguranca_new(int user_central_local_id)
{
    return callText(u"get_tabela_seguranca_new"_s, {user_central_local_id});
}

QString kivoventrixPortType::get_tabela_ambientes(int ucl_id)
{
    return callText(u"get_tabela_ambientes"_s, {ucl_id});
}

QString kivoventrixPortType::get_um_ambiente(int ucl_id, int id)
{
    return callText(u"get_um_ambiente"_s, {ucl_id, id});
}

// Web controls follow the parent-then-row pattern; their ids in turn feed
// get_tabela_botoes_controle.
QString kivoventrixPortType::get_tabela_controles_web(int ucl_id)
{
    return callText(u"get_tabela_controles_web"_s, {ucl_id});
}

QString kivoventrixPortType::get_um_controle_web(int ucl_id, int id)
{
    return callText(u"get_um_controle_web"_s, {ucl_id, id});
}

QString kivoventrixPortType::get_tabela_botoes_controle(int controle_id)
{
    return callText(u"get_tabela_botoes_controle"_s, {controle_id});
}

// controle_id comes first and the button's id second, as in the other single-row getters.
QString kivoventrixPortType::get_um_botao_controle(int controle_id, int id)
{
    return callText(u"get_um_botao_controle"_s, {controle_id, id});
}
