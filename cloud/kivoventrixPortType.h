/*
 * Declares the client interface of the account service on top of SoapPortType, built from a shared
 * transport and an endpoint, with one method per remote operation, plus a factory that makes such
 * an interface from a client component. Methods that return int give the operation's number and
 * those that return QString give its text. Lookups come in table and single-record pairs
 * (get_tabela_… and get_um_…/get_uma_…), and the sync_… methods send a record's fields as separate
 * arguments.
 */
#pragma once

#include "cloud/SoapPortType.h"

#include <memory>

// Only a pointer to SoapClient appears here, in the factory's parameter, so a forward declaration
// is enough.
class SoapClient;

// The account service, one method per operation with the service's own parameter
// names and order. Every method raises WebServiceError when the call fails. The uploads
// of the records described in model/RecordDescriptions.h have no method here: their
// arguments are built from the descriptions and sent by name (SoapSyncService).
class kivoventrixPortType final : public SoapPortType
{
public:
    // The transport is a shared pointer, so several interfaces can use one transport; the endpoint
    // text is taken by value.
    kivoventrixPortType(std::shared_ptr<SoapTransport> transport, QString endpoint);

    // This and the other methods whose only parameter is an int named nulo have no other input.
    int get_server(int nulo);
    QString get_parametros(int nulo);
    QString get_tabela_usuarios(int nulo);
    QString get_tabela_usuarios_por_email(const QString &email);
    QString get_tabela_usuarios_por_usuario(const QString &usuario);
    // The result is an int, not text; what its values mean is not shown here.
    int send_recovery_email(const QString &usuario, const QString &email, const QString &nome,
                            int client, int lang);
    // The two MAC values are ints here, while get_um_keypad_by_mac takes its MAC as text.
    int replace_device(int id, int ucl_id, int tipo, int oldMac, int newMac);
    QString get_um_usuario(int id);
    QString get_um_usuario_update(int id);
    QString get_tabela_usuarios_client(int nulo);
    QString get_um_usuario_client(int id);
    // The _client variant below takes the same name and password plus one more int, cliente.
    int get_usuario_id(const QString &nome, const QString &senha);
    int get_usuario_id_client(const QString &nome, const QString &senha, int cliente);
    // Unlike most lookups, this one and get_uma_central also take the user's name and password
    // beside the numeric ids.
    QString get_tabela_centrais(int user_central_local_id, const QString &nome_usuario,
                                const QString &senha_usuario);
    QString get_uma_central(int user_id, int id, const QString &nome_usuario,
                            const QString &senha_usuario);
    QString get_tabela_gerador(int nulo);
    QString get_tabela_icones(int nulo);
    QString get_tabela_icones_cliente(int cliente);
    QString get_tabela_dispositivos(int user_central_local_id);
    QString get_um_dispositivo(int user_central_local_id, int id);
    QString get_tabela_cargas(int dispositivos_id);
    QString get_tabela_cargas_monitoramento(int dispositivos_id);
    QString get_uma_carga(int dispositivo_id, int id);
    QString get_uma_carga_monitoramento(int dispositivo_id, int id);
    QString get_tabela_iavs(int user_central_local_id);
    QString get_um_iav(int user_central_local_id, int id);
    QString get_tabela_iavs_canais(int iavs_id);
    QString get_um_iav_canal(int iav_id, int id);
    QString get_tabela_iavs_irs(int iavs_canais_id);
    QString get_um_iav_ir(int iavs_canais_id, int id);
    QString get_tabela_cenas(int user_central_local_id);
    QString get_tabela_cenas_por_usuario(int user_id);
    QString get_uma_cena(int user_central_local_id, int id);
    QString get_tabela_cenas_agendamento(int user_central_local_id);
    QString get_uma_cena_agendamento(int user_central_local_id, int id);
    QString get_tabela_cenas_cargas_blocos(int cenas_id, int user_central_local);
    QString get_uma_cena_carga_bloco(int cenas_id, int id);
    QString get_tabela_keypads(int user_central_local_id);
    QString get_um_keypad(int user_central_local_id, int id);
    QString get_um_keypad_by_mac(int user_central_local_id, const QString &mac);
    QString get_tabela_keypads_keys(int keypad_id);
    QString get_um_keypad_key(int keypad_id, int id);
    QString get_tabela_users_centrals_locals(int nulo);
    QString get_tabela_users_centrals_locals_client(int client);
    QString get_um_user_central_local(int id);
    QString get_um_user_central_local_client(int id);
    // Nineteen positional parameters, most of them QString: swapping two adjacent texts still
    // compiles and sends each value under the wrong name, so keep the service's order.
    int sync_user(int id, int user_id, const QString &nome, const QString &email,
                  const QString &nomecadastro, const QString &senha, int administrador,
                  const QString &bairro, const QString &logradouro, const QString &numero,
                  const QString &complemento, const QString &cidade, const QString &uf,
                  const QString &pais, const QString &cep, const QString &telefone1,
                  const QString &telefone2, int opc, int def_lang);
    // Twenty-one parameters; it differs from sync_user by taking login, emailantigo and emailnovo
    // where sync_user has nome and email, and by cliente before opc.
    int sync_user_client_update(int id, int user_id, const QString &login,
                                const QString &emailantigo, const QString &emailnovo,
                                const QString &nomecadastro, const QString &senha,
                                int administrador, const QString &bairro, const QString &logradouro,
                                const QString &numero, const QString &complemento,
                                const QString &cidade, const QString &uf, const QString &pais,
                                const QString &cep, const QString &telefone1,
                                const QString &telefone2, int cliente, int opc, int def_lang);
    int sync_user_lang(int id, int def_lang);
    // The user's name and password follow opc here, and ordem comes last.
    int sync_central(int id, int icones_id, int indice, const QString &mac, const QString &nome,
                     const QString &versao_firmware, int opc, const QString &nome_usuario,
                     const QString &senha_usuario, int ordem);
    // The icon id and the protegido and key flags travel with the scene's text fields.
    int sync_scene(int id, int user_central_local_id, int icones_id, const QString &nome,
                   const QString &descricao, int protegido, int key, int opc, int user_id);
    QString get_user_central_local(const QString &nome, const QString &senha);
    QString get_user_central_local_client(const QString &nome, const QString &senha, int cliente);
    QString get_tabela_iats(int user_central_local_id);
    QString get_tabela_iat_senhas(int dispositivos_id);
    QString get_uma_iat_senha(int id);
    QString get_tabela_seguranca(int user_central_local_id);
    QString get_um_iat(int dispositivo_id, int id);
    QString get_uma_seguranca(int id);
    QString get_uma_seguranca_new(int id);
    // The MAC is an int here, as in replace_device.
    int sync_iat(int id, int user_central_local_id, int dispositivo_id, const QString &nome,
                 int mac, int tipo, int buzzer, int led, int tamanho_senha, int opc);
    int sync_security(int id, int user_central_local_id, int zonas_id, int icones_id,
                      const QString &nome, int tipo, const QString &url, int protegido,
                      const QString &IP, const QString &user, const QString &pass, int alarm,
                      const QString &codigo, int port, int opc);
    // Extends sync_security's fields with a MAC text, network settings and a session id; opc stays
    // the last argument.
    int sync_security_new(int id, int user_central_local_id, int zonas_id, int icones_id,
                          const QString &nome, int tipo, const QString &url, int protegido,
                          const QString &IP, const QString &mac, const QString &user,
                          const QString &pass, int alarm, const QString &codigo, int port,
                          int udpport, const QString &submask, const QString &gateway,
                          const QString &hostname, int maxbps, const QString &monmode, int sslport,
                          int tcpmaxconn, const QString &transferplan, int usehddownload, int ret,
                          const QString &sessionid, int opc);
    // The _new lookups (this one and get_uma_seguranca_new) are declared beside
    // get_tabela_seguranca and get_uma_seguranca, not in their place.
    QString get_tabela_seguranca_new(int user_central_local_id);
    QString get_tabela_ambientes(int ucl_id);
    QString get_um_ambiente(int ucl_id, int id);
    QString get_tabela_controles_web(int ucl_id);
    QString get_um_controle_web(int ucl_id, int id);
    QString get_tabela_botoes_controle(int controle_id);
    QString get_um_botao_controle(int controle_id, int id);
};

// A fresh interface for one or a few calls, following the client component: the
// endpoint is the component's WSDL location (or Addr) with every "?wsdl" removed.
// Without a component a private one is made. The interface keeps its endpoint even
// when the component is pointed elsewhere meanwhile.
std::unique_ptr<kivoventrixPortType> GetkivoventrixPortType(bool UseWSDL = true,
                                                            const QString &Addr = {},
                                                            SoapClient *HTTPRIO = nullptr);
