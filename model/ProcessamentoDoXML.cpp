#include "model/ProcessamentoDoXML.h"

#include "model/XmlRows.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One attribute of a reader's row: reads it and stores it into the record.
template <class R>
using Column = std::function<void(R &, const XmlRow &)>;

// Builders of columns for record class R. A member of a base class converts to R's
// member pointer type, so `&TCentral::id` works as well as `&TCentral::mac`.
template <class R>
struct Col
{
    static Column<R> integer(QLatin1StringView attribute, int R::*field)
    {
        return [=](R &record, const XmlRow &row) { record.*field = row.integer(attribute); };
    }
    static Column<R> text(QLatin1StringView attribute, QString R::*field)
    {
        return [=](R &record, const XmlRow &row) { record.*field = row.text(attribute); };
    }
    static Column<R> flag(QLatin1StringView attribute, bool R::*field)
    {
        return [=](R &record, const XmlRow &row) { record.*field = row.flag(attribute); };
    }
};

// Every reader: for each row, create the record in the database, read its columns in
// order, link it to its parent and append it. A conversion error leaves the record of
// the offending row out of the table (the database still owns it).
template <class R, class Table, class Link>
void readRecords(const XmlRows &rows, TBancoDados &db, Table &table,
                 const std::vector<Column<R>> &columns, Link link)
{
    for (const XmlRow &row : rows) {
        R *record = db.create<R>();
        for (const Column<R> &column : columns)
            column(*record, row);
        link(*record);
        table.Add(record);
    }
}

template <class R, class Table, class Link>
void readRecords(const QString &xml, TBancoDados &db, Table &table,
                 const std::vector<Column<R>> &columns, Link link)
{
    readRecords(readXmlRows(xml), db, table, columns, link);
}

const std::vector<Column<TParametros>> &parametrosColumns()
{
    using C = Col<TParametros>;
    static const std::vector<Column<TParametros>> columns{
        C::integer("id"_L1, &TParametros::id),
        C::flag("alfa_atualiza_firmware"_L1, &TParametros::alfa_atualiza_firmware),
        C::flag("beta_atualiza_firmware"_L1, &TParametros::beta_atualiza_firmware),
        C::flag("alfa_firmware_beta"_L1, &TParametros::alfa_firmware_beta),
        C::flag("beta_firmware_beta"_L1, &TParametros::beta_firmware_beta),
        C::flag("alfa_substitui_dispositivos"_L1, &TParametros::alfa_substitui_dispositivo),
        C::flag("beta_substitui_dispositivos"_L1, &TParametros::beta_substitui_dispositivo),
        C::flag("alfa_substitui_centrais"_L1, &TParametros::alfa_substitui_centrais),
        C::flag("beta_substitui_centrais"_L1, &TParametros::beta_substitui_centrais),
        C::flag("cliente_atualiza_firmware"_L1, &TParametros::cliente_atualiza_firmware),
        C::flag("cliente_atualiza_software"_L1, &TParametros::cliente_atualiza_software),
        C::flag("alfa_atualiza_ordem_central"_L1, &TParametros::alfa_atualiza_ordem_central),
        C::flag("beta_atualiza_ordem_central"_L1, &TParametros::beta_atualiza_ordem_central),
    };
    return columns;
}

std::vector<Column<Tusuario>> usuarioLoginColumns()
{
    using C = Col<Tusuario>;
    return {
        C::integer("id"_L1, &Tusuario::id),
        C::integer("user_id"_L1, &Tusuario::user_id),
        C::text("nome"_L1, &Tusuario::nome),
        C::text("senha"_L1, &Tusuario::senha),
        C::text("email"_L1, &Tusuario::email),
        C::integer("client"_L1, &Tusuario::client),
        C::integer("administrador"_L1, &Tusuario::administrador),
    };
}

const std::vector<Column<Tusuario>> &usuarioColumns()
{
    static const std::vector<Column<Tusuario>> columns = usuarioLoginColumns();
    return columns;
}

const std::vector<Column<Tusuario>> &usuarioUpdateColumns()
{
    using C = Col<Tusuario>;
    static const std::vector<Column<Tusuario>> columns = [] {
        std::vector<Column<Tusuario>> all = usuarioLoginColumns();
        for (auto [attribute, field] : {
                 std::pair{"nomecadastro"_L1, &Tusuario::nomecadastro},
                 std::pair{"bairro"_L1, &Tusuario::bairro},
                 std::pair{"logradouro"_L1, &Tusuario::logradouro},
                 std::pair{"numero"_L1, &Tusuario::numero},
                 std::pair{"complemento"_L1, &Tusuario::complemento},
                 std::pair{"cidade"_L1, &Tusuario::cidade},
                 std::pair{"uf"_L1, &Tusuario::uf},
                 std::pair{"pais"_L1, &Tusuario::pais},
                 std::pair{"cep"_L1, &Tusuario::cep},
                 std::pair{"telefone1"_L1, &Tusuario::telefone1},
                 std::pair{"telefone2"_L1, &Tusuario::telefone2},
             })
            all.push_back(C::text(attribute, field));
        return all;
    }();
    return columns;
}

const std::vector<Column<Tusercentrallocal>> &userCentralLocalColumns()
{
    using C = Col<Tusercentrallocal>;
    static const std::vector<Column<Tusercentrallocal>> columns{
        C::integer("id"_L1, &Tusercentrallocal::id),
        C::integer("user_id"_L1, &Tusercentrallocal::user_id),
        C::integer("central_id"_L1, &Tusercentrallocal::central_id),
        C::integer("local_id"_L1, &Tusercentrallocal::local_id),
    };
    return columns;
}

const std::vector<Column<Ticone>> &iconeColumns()
{
    using C = Col<Ticone>;
    static const std::vector<Column<Ticone>> columns{
        C::integer("id"_L1, &Ticone::id),
        C::text("nome"_L1, &Ticone::nome),
        C::text("file"_L1, &Ticone::arquivo),
        C::integer("cena"_L1, &Ticone::cena),
        C::integer("dispositivos"_L1, &Ticone::dispositivos),
        C::integer("controle"_L1, &Ticone::controle),
        C::integer("monitoramento"_L1, &Ticone::monitoramento),
        C::integer("ambiente"_L1, &Ticone::ambiente),
        C::integer("botao_controle"_L1, &Ticone::botao_controle),
        C::integer("keypad"_L1, &Ticone::keypad),
        C::integer("carga"_L1, &Ticone::carga),
        C::integer("central"_L1, &Ticone::central),
        C::integer("cortina"_L1, &Ticone::cortina),
        C::integer("animado"_L1, &Ticone::animado),
        C::integer("relay"_L1, &Ticone::relay),
        C::integer("dimmerizavel"_L1, &Ticone::dimmerizavel),
    };
    return columns;
}

const std::vector<Column<Tgerador>> &geradorColumns()
{
    using C = Col<Tgerador>;
    static const std::vector<Column<Tgerador>> columns{
        C::integer("id"_L1, &Tgerador::id),
        C::integer("icones_id"_L1, &Tgerador::icones_id),
        C::text("nome"_L1, &Tgerador::nome),
        C::integer("tipo"_L1, &Tgerador::tipo),
        C::integer("device"_L1, &Tgerador::device),
        C::text("versao"_L1, &Tgerador::versao),
        C::integer("cod"_L1, &Tgerador::cod),
        C::integer("out_qtd"_L1, &Tgerador::out_qtd),
        C::integer("out_tipo"_L1, &Tgerador::out_tipo),
        C::integer("out_edit"_L1, &Tgerador::out_edit),
        C::integer("out_icon"_L1, &Tgerador::out_icon),
        C::integer("mon_qtd"_L1, &Tgerador::mon_qtd),
        C::integer("mon_tipo"_L1, &Tgerador::mon_tipo),
        C::integer("mon_edit"_L1, &Tgerador::mon_edit),
        C::integer("mon_icon"_L1, &Tgerador::mon_icon),
        C::integer("in_qtd"_L1, &Tgerador::in_qtd),
        C::integer("in_tipo"_L1, &Tgerador::in_tipo),
        C::integer("in_edit"_L1, &Tgerador::in_edit),
        C::integer("in_icon"_L1, &Tgerador::in_icon),
        C::integer("set_acionamento"_L1, &Tgerador::set_acionamento),
        C::integer("set_monitoramento"_L1, &Tgerador::set_monitoramento),
        C::integer("set_status"_L1, &Tgerador::set_status),
        C::integer("rel_mon_out"_L1, &Tgerador::rel_mon_out),
    };
    return columns;
}

const std::vector<Column<TCentral>> &centralColumns()
{
    using C = Col<TCentral>;
    static const std::vector<Column<TCentral>> columns{
        C::integer("id"_L1, &TCentral::id),
        C::integer("icones_id"_L1, &TCentral::icones_id),
        C::integer("indice"_L1, &TCentral::indice),
        C::text("mac"_L1, &TCentral::mac),
        C::text("nome"_L1, &TCentral::nome),
        C::text("versao_firmware"_L1, &TCentral::versao_firmware),
        C::integer("ordem"_L1, &TCentral::ordem),
    };
    return columns;
}

const std::vector<Column<TDispositivos>> &dispositivoColumns()
{
    using C = Col<TDispositivos>;
    static const std::vector<Column<TDispositivos>> columns{
        C::integer("id"_L1, &TDispositivos::id),
        C::integer("user_central_local_id"_L1, &TDispositivos::user_central_local_id),
        C::integer("icones_id"_L1, &TDispositivos::icones_id),
        C::text("nome"_L1, &TDispositivos::nome),
        C::integer("tipo"_L1, &TDispositivos::tipo),
        C::text("versao"_L1, &TDispositivos::versao),
        C::integer("mac"_L1, &TDispositivos::mac),
        C::integer("reconhecido"_L1, &TDispositivos::reconhecido),
        C::integer("monitoramento"_L1, &TDispositivos::monitoramento),
        C::integer("animado"_L1, &TDispositivos::animado),
    };
    return columns;
}

const std::vector<Column<TCargas>> &cargaColumns()
{
    using C = Col<TCargas>;
    static const std::vector<Column<TCargas>> columns{
        C::integer("id"_L1, &TCargas::id),
        C::integer("dispositivos_id"_L1, &TCargas::dispositivos_id),
        C::integer("ambientes_id"_L1, &TCargas::ambientes_id),
        C::integer("icones_id"_L1, &TCargas::icones_id),
        C::integer("mac"_L1, &TCargas::mac),
        C::integer("canal"_L1, &TCargas::canal),
        C::integer("tipo"_L1, &TCargas::tipo),
        C::text("nome"_L1, &TCargas::nome),
        C::integer("status"_L1, &TCargas::status),
        C::text("propriedades"_L1, &TCargas::propriedades),
        C::integer("editavel"_L1, &TCargas::editavel),
        C::integer("animado"_L1, &TCargas::animado),
        C::integer("set_acionamento"_L1, &TCargas::set_acionamento),
        C::integer("set_monitoramento"_L1, &TCargas::set_monitoramento),
        C::integer("set_status"_L1, &TCargas::set_status),
        C::integer("offset"_L1, &TCargas::offset),
        C::integer("range"_L1, &TCargas::range),
        C::integer("dimming_speed"_L1, &TCargas::dimming_speed),
        C::integer("tipo_equipamento_mvx"_L1, &TCargas::tipo_equipamento_mvx),
    };
    return columns;
}

const std::vector<Column<TcargasMonitoramento>> &cargaMonitoramentoColumns()
{
    using C = Col<TcargasMonitoramento>;
    using R = TcargasMonitoramento;
    static const std::vector<Column<R>> columns{
        C::integer("id"_L1, &R::id),
        C::integer("dispositivos_id"_L1, &R::dispositivos_id),
        C::integer("ambientes_id"_L1, &R::ambientes_id),
        C::integer("icones_id"_L1, &R::icones_id),
        C::integer("mac"_L1, &R::mac),
        C::integer("canal"_L1, &R::canal),
        C::integer("tipo"_L1, &R::tipo),
        C::text("nome"_L1, &R::nome),
        C::integer("status"_L1, &R::status),
        C::text("propriedades"_L1, &R::propriedades),
        C::integer("editavel"_L1, &R::editavel),
        C::integer("animado"_L1, &R::animado),
    };
    return columns;
}

const std::vector<Column<Tcenas>> &cenaColumns()
{
    using C = Col<Tcenas>;
    static const std::vector<Column<Tcenas>> columns{
        C::integer("id"_L1, &Tcenas::id),
        C::integer("user_central_local_id"_L1, &Tcenas::user_central_local_id),
        C::integer("icones_id"_L1, &Tcenas::icones_id),
        C::text("nome"_L1, &Tcenas::nome),
        C::text("descricao"_L1, &Tcenas::descricao),
        C::integer("protegido"_L1, &Tcenas::protegido),
        C::integer("key"_L1, &Tcenas::key),
        C::integer("agendamento"_L1, &Tcenas::agendamento),
        C::integer("minuto"_L1, &Tcenas::minuto),
        C::integer("hora"_L1, &Tcenas::hora),
        C::integer("semana"_L1, &Tcenas::semana),
        C::integer("dia"_L1, &Tcenas::dia),
        C::integer("mes"_L1, &Tcenas::mes),
    };
    return columns;
}

const std::vector<Column<Tcenascargasblocos>> &cenaCargaBlocoColumns()
{
    using C = Col<Tcenascargasblocos>;
    using R = Tcenascargasblocos;
    static const std::vector<Column<R>> columns{
        C::integer("id"_L1, &R::id),
        C::integer("cenas_id"_L1, &R::cenas_id),
        C::integer("cargas_id"_L1, &R::carga_ou_canal_id),
        C::integer("blocos_id"_L1, &R::blocos_id),
        C::integer("valor"_L1, &R::valor),
        C::integer("subvalor"_L1, &R::subvalor),
        C::text("valor_string"_L1, &R::valor_string),
        C::integer("ordem"_L1, &R::ordem),
        C::integer("ucl_id"_L1, &R::user_central_local_id),
    };
    return columns;
}

const std::vector<Column<Tiavs>> &iavColumns()
{
    using C = Col<Tiavs>;
    static const std::vector<Column<Tiavs>> columns{
        C::integer("id"_L1, &Tiavs::id),
        C::integer("user_central_local_id"_L1, &Tiavs::user_central_local_id),
        C::integer("mac"_L1, &Tiavs::mac),
        C::integer("modelo"_L1, &Tiavs::modelo),
        C::text("nome"_L1, &Tiavs::nome),
    };
    return columns;
}

const std::vector<Column<Tiavscanais>> &iavCanalColumns()
{
    using C = Col<Tiavscanais>;
    static const std::vector<Column<Tiavscanais>> columns{
        C::integer("id"_L1, &Tiavscanais::id),
        C::integer("iav_id"_L1, &Tiavscanais::iavs_id),
        C::integer("icones_id"_L1, &Tiavscanais::icones_id),
        C::text("nome"_L1, &Tiavscanais::nome),
        C::integer("numero"_L1, &Tiavscanais::numero),
        C::integer("quantidade"_L1, &Tiavscanais::quantidade),
    };
    return columns;
}

const std::vector<Column<Tiavsirs>> &iavIrColumns()
{
    using C = Col<Tiavsirs>;
    static const std::vector<Column<Tiavsirs>> columns{
        C::integer("id"_L1, &Tiavsirs::id),
        C::integer("iavs_canais_id"_L1, &Tiavsirs::iavs_canais_id),
        C::integer("icones_id"_L1, &Tiavsirs::icones_id),
        C::text("nome"_L1, &Tiavsirs::nome),
        C::text("codigo"_L1, &Tiavsirs::codigo),
        C::integer("learning"_L1, &Tiavsirs::learning),
        C::integer("key"_L1, &Tiavsirs::key),
    };
    return columns;
}

const std::vector<Column<Tkeypad>> &keypadColumns()
{
    using C = Col<Tkeypad>;
    static const std::vector<Column<Tkeypad>> columns{
        C::integer("id"_L1, &Tkeypad::id),
        C::integer("user_central_local_id"_L1, &Tkeypad::user_central_local_id),
        C::integer("icones_id"_L1, &Tkeypad::icones_id),
        C::text("nome"_L1, &Tkeypad::nome),
        C::integer("mac"_L1, &Tkeypad::mac),
        C::text("versao"_L1, &Tkeypad::versao),
        C::integer("tipo"_L1, &Tkeypad::tipo),
        C::integer("entradas"_L1, &Tkeypad::entradas),
    };
    return columns;
}

const std::vector<Column<Tkeypadkey>> &keypadKeyColumns()
{
    using C = Col<Tkeypadkey>;
    static const std::vector<Column<Tkeypadkey>> columns{
        C::integer("id"_L1, &Tkeypadkey::id),
        C::integer("keypad_id"_L1, &Tkeypadkey::keypad_id),
        C::integer("key"_L1, &Tkeypadkey::key),
        C::integer("tipo"_L1, &Tkeypadkey::tipo),
        C::integer("funcao"_L1, &Tkeypadkey::funcao),
        C::integer("subfuncao"_L1, &Tkeypadkey::subfuncao),
    };
    return columns;
}

const std::vector<Column<Tsenhakey>> &keypadSenhaColumns()
{
    using C = Col<Tsenhakey>;
    static const std::vector<Column<Tsenhakey>> columns{
        C::integer("id"_L1, &Tsenhakey::id),
        C::integer("dispositivos_id"_L1, &Tsenhakey::keypad_id),
        C::integer("cena_id"_L1, &Tsenhakey::funcao),
        C::integer("subfuncao"_L1, &Tsenhakey::subfuncao),
        C::integer("tamanho"_L1, &Tsenhakey::tamanho),
        C::text("senha"_L1, &Tsenhakey::senha),
        C::text("usuario"_L1, &Tsenhakey::usuario),
        C::integer("ordem"_L1, &Tsenhakey::ordem),
    };
    return columns;
}

// The camera's network settings live in its owned network part.
Column<TCameraJSONRecognized> netInteger(QLatin1StringView attribute,
                                         int TCameraJSONNetWorkNetCommon::*field)
{
    return [=](TCameraJSONRecognized &camera, const XmlRow &row) {
        camera.NetWorkNetCommon.*field = row.integer(attribute);
    };
}

Column<TCameraJSONRecognized> netText(QLatin1StringView attribute,
                                      QString TCameraJSONNetWorkNetCommon::*field)
{
    return [=](TCameraJSONRecognized &camera, const XmlRow &row) {
        camera.NetWorkNetCommon.*field = row.text(attribute);
    };
}

const std::vector<Column<TCameraJSONRecognized>> &cameraColumns()
{
    using R = TCameraJSONRecognized;
    using N = TCameraJSONNetWorkNetCommon;
    using C = Col<R>;
    static const std::vector<Column<R>> columns{
        C::integer("id"_L1, &R::id),
        C::text("nome"_L1, &R::NomeApresentacao),
        C::integer("icones_id"_L1, &R::IconesID),
        C::integer("user_central_local_id"_L1, &R::UserCentralLocal),
        C::text("user"_L1, &R::User),
        C::text("pass"_L1, &R::Password),
        [](R &camera, const XmlRow &) { camera.Channel = 1; },
        C::integer("tipo"_L1, &R::TipoCamera),
        netText("gateway"_L1, &N::GateWay),
        netText("IP"_L1, &N::HostIP),
        netText("hostname"_L1, &N::HostName),
        netText("mac"_L1, &N::mac),
        netInteger("maxbps"_L1, &N::MaxBps),
        netText("monmode"_L1, &N::MonMode),
        netInteger("sslport"_L1, &N::SSLPort),
        netText("submask"_L1, &N::Submask),
        netInteger("tcpmaxconn"_L1, &N::TCPMaxConn),
        netInteger("port"_L1, &N::TCPPort),
        netText("transferplan"_L1, &N::TransferPlan),
        netInteger("udpport"_L1, &N::UDPPort),
        [](R &camera, const XmlRow &row) {
            camera.NetWorkNetCommon.UseHSDownLoad = row.flag("usehddownload"_L1);
        },
        // A camera just read from the account has no change to upload: building its
        // stream address must not mark it modified.
        [](R &camera, const XmlRow &) {
            camera.MountURL();
            camera.modificado = false;
        },
    };
    return columns;
}

// Rooms and web controls share their four columns.
template <class R>
const std::vector<Column<R>> &roomLikeColumns()
{
    using C = Col<R>;
    static const std::vector<Column<R>> columns{
        C::integer("id"_L1, &R::id),
        C::integer("user_central_local_id"_L1, &R::user_central_local_id),
        C::integer("icones_id"_L1, &R::icones_id),
        C::text("nome"_L1, &R::nome),
    };
    return columns;
}

const std::vector<Column<TBotaoControleWeb>> &botaoColumns()
{
    using C = Col<TBotaoControleWeb>;
    using R = TBotaoControleWeb;
    static const std::vector<Column<R>> columns{
        C::integer("id"_L1, &R::id),
        C::integer("controle_id"_L1, &R::controle_id),
        C::integer("iav_ir_id"_L1, &R::iav_ir_id),
        C::integer("key"_L1, &R::key),
        C::integer("keypos"_L1, &R::keypos),
        C::integer("tipo"_L1, &R::tipo),
        C::integer("funcao"_L1, &R::funcao),
        C::integer("subfuncao"_L1, &R::subfuncao),
    };
    return columns;
}

} // namespace

std::unique_ptr<TParametros> getXmlParametros(const QString &xml)
{
    std::unique_ptr<TParametros> last;
    for (const XmlRow &row : readXmlRows(xml)) {
        auto parametros = std::make_unique<TParametros>();
        for (const Column<TParametros> &column : parametrosColumns())
            column(*parametros, row);
        last = std::move(parametros);
    }
    return last;
}

void getXmlUsuarios(TabelaUsuarios &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, usuarioColumns(), [&](Tusuario &r) { r.bancodados_pai = &db; });
}

void getXmlUsuariosUpdate(TabelaUsuarios &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, usuarioUpdateColumns(),
                [&](Tusuario &r) { r.bancodados_pai = &db; });
}

void getXmlUserCentralLocal(TabelaUserCentralLocal &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, userCentralLocalColumns(),
                [&](Tusercentrallocal &r) { r.bancodados_pai = &db; });
}

void getXmlIcones(TabelaIcones &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, iconeColumns(), [&](Ticone &r) { r.bancodados_pai = &db; });
}

void getXmlIconesOffline(TabelaIcones &tabela, TBancoDados &db, const QString &path)
{
    readRecords(readXmlRows(readXmlFile(path)), db, tabela, iconeColumns(),
                [&](Ticone &r) { r.bancodados_pai = &db; });
}

void getXmlGerador(TabelaGerador &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, geradorColumns(), [&](Tgerador &r) { r.bancodados_pai = &db; });
}

void getXmlGeradorOffline(TabelaGerador &tabela, TBancoDados &db, const QString &path)
{
    readRecords(readXmlRows(readXmlFile(path)), db, tabela, geradorColumns(),
                [&](Tgerador &r) { r.bancodados_pai = &db; });
}

void getXmlCentral(TabelaCentral &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, centralColumns(), [&](TCentral &r) { r.bancodados_pai = &db; });
}

void getXmlCenasUsuario(TabelaCenas &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, cenaColumns(), [&](Tcenas &r) { r.bancodados_pai = &db; });
}

void getXmlDispositivos(TabelaDispositivos &tabela, TCentral *central, TBancoDados &db,
                        const QString &xml)
{
    readRecords(xml, db, tabela, dispositivoColumns(),
                [=](TDispositivos &r) { r.central_pai = central; });
}

void getXmlCenas(TabelaCenas &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, cenaColumns(), [=](Tcenas &r) { r.central_pai = central; });
}

void getXmlIAVs(TabelaIAVs &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, iavColumns(), [=](Tiavs &r) { r.central_pai = central; });
}

void getXmlKeypads(TabelaKeypads &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, keypadColumns(), [=](Tkeypad &r) { r.central_pai = central; });
}

void getXmlSegurancas(TabelaCameras &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, cameraColumns(),
                [=](TCameraJSONRecognized &r) { r.CentralPai = central; });
}

void getXmlAmbientes(TabelaAmbientes &tabela, TCentral *central, TBancoDados &db,
                     const QString &xml)
{
    readRecords(xml, db, tabela, roomLikeColumns<TAmbiente>(),
                [=](TAmbiente &r) { r.central_pai = central; });
}

void getXmlControlesWeb(TabelaControleWeb &tabela, TCentral *central, TBancoDados &db,
                        const QString &xml)
{
    readRecords(xml, db, tabela, roomLikeColumns<TControleWeb>(),
                [=](TControleWeb &r) { r.central_pai = central; });
}

void getXmlCargas(TabelaCargas &tabela, TDispositivos *dispositivo, TBancoDados &db,
                  const QString &xml)
{
    readRecords(xml, db, tabela, cargaColumns(),
                [=](TCargas &r) { r.dispositivo_pai = dispositivo; });
}

void getXmlCargasMonitoramento(TabelaCargasMonitor &tabela, TDispositivos *dispositivo,
                               TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, cargaMonitoramentoColumns(),
                [=](TcargasMonitoramento &r) { r.dispositivo_pai = dispositivo; });
}

void getXmlCenasCargasBlocos(TabelaCenasCargasBlocos &tabela, Tcenas *cena, TBancoDados &db,
                             const QString &xml)
{
    readRecords(xml, db, tabela, cenaCargaBlocoColumns(),
                [=](Tcenascargasblocos &r) { r.cena_pai = cena; });
}

void getXmlIAVsCanais(TabelaIAVsCanais &tabela, Tiavs *iav, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, iavCanalColumns(), [=](Tiavscanais &r) { r.iav_pai = iav; });
}

void getXmlIAVsIRs(TabelaIAVsIRs &tabela, Tiavscanais *canal, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, iavIrColumns(), [=](Tiavsirs &r) { r.iav_canal = canal; });
}

void getXmlKeypadKeys(TabelaKeypadKeys &tabela, Tkeypad *keypad, TBancoDados &db,
                      const QString &xml)
{
    readRecords(xml, db, tabela, keypadKeyColumns(), [=](Tkeypadkey &r) { r.keypad_pai = keypad; });
}

void getXmlKeypadSenhas(TabelaSenhaKeys &tabela, Tkeypad *keypad, TBancoDados &db,
                        const QString &xml)
{
    readRecords(xml, db, tabela, keypadSenhaColumns(),
                [=](Tsenhakey &r) { r.keypad_pai = keypad; });
}

void getXmlBotoesControleWeb(TabelaBotoesControleWeb &tabela, TControleWeb *controle,
                             TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, botaoColumns(),
                [=](TBotaoControleWeb &r) { r.controle_pai = controle; });
}
