/*
 * Turns the account service's XML answers into records by running a list of column functions over
 * every row that readXmlRows yields, each column storing one attribute into one member. Most
 * column lists are built from the RecordDescription tables; the parameters and cameras use
 * hand-written lists, and the users' login answers take a prefix of the described list.
 * readRecords drives the table readers: create the record in the database, run the columns, set
 * the parent link, append it. The column lists are function-local statics, built on first use and
 * shared by every later call.
 */
#include "model/ProcessamentoDoXML.h"

#include "model/RecordDescriptions.h"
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
    // The lambda keeps the attribute name as a view, not a copy, so its characters must outlive
    // the column, which lives for the rest of the run. A malformed value throws out of the column
    // (XmlConversionError, per the header) and leaves the rest of the record unread.
    static Column<R> integer(QLatin1StringView attribute, int R::*field)
    {
        return [=](R &record, const XmlRow &row) { record.*field = row.integer(attribute); };
    }
    // Per the header, an absent attribute yields an empty string here.
    static Column<R> text(QLatin1StringView attribute, QString R::*field)
    {
        return [=](R &record, const XmlRow &row) { record.*field = row.text(attribute); };
    }
    static Column<R> flag(QLatin1StringView attribute, bool R::*field)
    {
        return [=](R &record, const XmlRow &row) { record.*field = row.flag(attribute); };
    }
};

// The columns of a described record class, in the order of the service's rows.
template <class R>
const std::vector<Column<R>> &describedColumns()
{
    // Built once per record class, on first use. C++ has one thread initialise a function-local
    // static while the others wait, so readers on several threads share one list.
    static const std::vector<Column<R>> columns = [] {
        std::vector<Column<R>> out;
        // The indexes come from xmlOrder<R> and select rows of the description table; the
        // attribute read is the field's XML name, either its own or the one given with its
        // position.
        for (int i : xmlOrder<R>) {
            const RecordField<R> &field = RecordDescription<R>::fields[i];
            const QLatin1StringView attribute(field.nameIn(&RecordField<R>::xml));
            // The kind is the first member pointer that is set, integer before text; a row with
            // neither is read as a flag.
            if (field.integer)
                out.push_back(Col<R>::integer(attribute, field.integer));
            else if (field.text)
                out.push_back(Col<R>::text(attribute, field.text));
            else
                out.push_back(Col<R>::flag(attribute, field.flag));
        }
        return out;
    }();
    return columns;
}

// Every reader: for each row, create the record in the database, read its columns in
// order, link it to its parent and append it. A conversion error leaves the record of
// the offending row out of the table (the database still owns it).
template <class R, class Table, class Link>
void readRecords(const XmlRows &rows, TBancoDados &db, Table &table,
                 const std::vector<Column<R>> &columns, Link link)
{
    // A throw from a column ends the loop: the earlier rows are already appended, and the current
    // record is neither linked nor added.
    for (const XmlRow &row : rows) {
        R *record = db.create<R>();
        for (const Column<R> &column : columns)
            column(*record, row);
        // Linking comes after all the columns, so a record whose columns threw is never given a
        // parent.
        link(*record);
        table.Add(record);
    }
}

// The whole text is parsed into rows before anything is created, so a text that is not well-formed
// throws while db and the table are still untouched.
template <class R, class Table, class Link>
void readRecords(const QString &xml, TBancoDados &db, Table &table,
                 const std::vector<Column<R>> &columns, Link link)
{
    readRecords(readXmlRows(xml), db, table, columns, link);
}

// Listed by hand: some attribute names differ from the members (`alfa_substitui_dispositivos`
// fills `alfa_substitui_dispositivo`), and every column except `id` is a flag.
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

// The login answers carry only the first of the user's attributes.
const std::vector<Column<Tusuario>> &usuarioColumns()
{
    // Copies the first loginAttributes (7) described columns once. With the columns in XML order
    // these are positions 0–6: id, user_id, nome, senha, email, client and administrador. Tusuario
    // has eighteen XML positions (0–17), so the prefix always fits.
    static const std::vector<Column<Tusuario>> columns(
        describedColumns<Tusuario>().begin(),
        describedColumns<Tusuario>().begin() + RecordDescription<Tusuario>::loginAttributes);
    return columns;
}

// The camera's network settings live in its owned network part.
Column<TCameraJSONRecognized> netInteger(QLatin1StringView attribute,
                                         int TCameraJSONNetWorkNetCommon::*field)
{
    // Writes into the camera's NetWorkNetCommon member. Col cannot reach that member, because
    // Col's member pointers belong to R itself.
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
    // The entries run in turn on the same record, so the two lambdas that read nothing from the
    // row still run after every value stored before them. `Channel` is always 1, whatever the row
    // holds.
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
            // Written out because no flag builder exists for the network part; note that the
            // attribute `usehddownload` fills `UseHSDownLoad`.
            camera.NetWorkNetCommon.UseHSDownLoad = row.flag("usehddownload"_L1);
        },
        // A camera just read from the account has no change to upload: building its
        // stream address must not mark it modified.
        [](R &camera, const XmlRow &) {
            // This is the final column, so it runs after every attribute of the row has been
            // stored.
            camera.MountURL();
            camera.modificado = false;
        },
    };
    return columns;
}

} // namespace

// Each row builds a fresh object from its defaults, and assigning it to `last` destroys the
// previous one: with three rows only the third is returned, and with none `last` stays null.
// Unlike the table readers, nothing is created in a database.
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

// Login answer: only the seven login columns are read, and the other members keep their
// constructor values.
void getXmlUsuarios(TabelaUsuarios &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, usuarioColumns(), [&](Tusuario &r) { r.bancodados_pai = &db; });
}

// The account-update answer carries every XML attribute of the user, so the full column list is
// used.
void getXmlUsuariosUpdate(TabelaUsuarios &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tusuario>(),
                [&](Tusuario &r) { r.bancodados_pai = &db; });
}

void getXmlUserCentralLocal(TabelaUserCentralLocal &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tusercentrallocal>(),
                [&](Tusercentrallocal &r) { r.bancodados_pai = &db; });
}

void getXmlIcones(TabelaIcones &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Ticone>(),
                [&](Ticone &r) { r.bancodados_pai = &db; });
}

// The file's text is parsed with the same rules as a service answer; per the header, an unreadable
// file raises XmlParseError before any record is created.
void getXmlIconesOffline(TabelaIcones &tabela, TBancoDados &db, const QString &path)
{
    readRecords(readXmlRows(readXmlFile(path)), db, tabela, describedColumns<Ticone>(),
                [&](Ticone &r) { r.bancodados_pai = &db; });
}

void getXmlGerador(TabelaGerador &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tgerador>(),
                [&](Tgerador &r) { r.bancodados_pai = &db; });
}

void getXmlGeradorOffline(TabelaGerador &tabela, TBancoDados &db, const QString &path)
{
    readRecords(readXmlRows(readXmlFile(path)), db, tabela, describedColumns<Tgerador>(),
                [&](Tgerador &r) { r.bancodados_pai = &db; });
}

// TCentral has XML positions for seven fields only (id, icones_id, indice, mac, nome,
// versao_firmware, ordem); its other members keep their defaults.
void getXmlCentral(TabelaCentral &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<TCentral>(),
                [&](TCentral &r) { r.bancodados_pai = &db; });
}

void getXmlCenasUsuario(TabelaCenas &tabela, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tcenas>(),
                [&](Tcenas &r) { r.bancodados_pai = &db; });
}

void getXmlDispositivos(TabelaDispositivos &tabela, TCentral *central, TBancoDados &db,
                        const QString &xml)
{
    // `[=]` copies the parent pointer into the link. db and the table are used only during this
    // call, so the `[&]` captures of the database-level readers are enough there.
    readRecords(xml, db, tabela, describedColumns<TDispositivos>(),
                [=](TDispositivos &r) { r.central_pai = central; });
}

void getXmlCenas(TabelaCenas &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tcenas>(),
                [=](Tcenas &r) { r.central_pai = central; });
}

void getXmlIAVs(TabelaIAVs &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tiavs>(),
                [=](Tiavs &r) { r.central_pai = central; });
}

void getXmlKeypads(TabelaKeypads &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tkeypad>(),
                [=](Tkeypad &r) { r.central_pai = central; });
}

// Cameras use the hand-written list and link through `CentralPai` rather than `central_pai`.
void getXmlSegurancas(TabelaCameras &tabela, TCentral *central, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, cameraColumns(),
                [=](TCameraJSONRecognized &r) { r.CentralPai = central; });
}

void getXmlAmbientes(TabelaAmbientes &tabela, TCentral *central, TBancoDados &db,
                     const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<TAmbiente>(),
                [=](TAmbiente &r) { r.central_pai = central; });
}

void getXmlControlesWeb(TabelaControleWeb &tabela, TCentral *central, TBancoDados &db,
                        const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<TControleWeb>(),
                [=](TControleWeb &r) { r.central_pai = central; });
}

void getXmlCargas(TabelaCargas &tabela, TDispositivos *dispositivo, TBancoDados &db,
                  const QString &xml)
{
    // From here on the link sets only the parent object passed in; db is used just to create the
    // records.
    readRecords(xml, db, tabela, describedColumns<TCargas>(),
                [=](TCargas &r) { r.dispositivo_pai = dispositivo; });
}

void getXmlCargasMonitoramento(TabelaCargasMonitor &tabela, TDispositivos *dispositivo,
                               TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<TcargasMonitoramento>(),
                [=](TcargasMonitoramento &r) { r.dispositivo_pai = dispositivo; });
}

void getXmlCenasCargasBlocos(TabelaCenasCargasBlocos &tabela, Tcenas *cena, TBancoDados &db,
                             const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tcenascargasblocos>(),
                [=](Tcenascargasblocos &r) { r.cena_pai = cena; });
}

void getXmlIAVsCanais(TabelaIAVsCanais &tabela, Tiavs *iav, TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tiavscanais>(),
                [=](Tiavscanais &r) { r.iav_pai = iav; });
}

void getXmlIAVsIRs(TabelaIAVsIRs &tabela, Tiavscanais *canal, TBancoDados &db, const QString &xml)
{
    // The IR codes link to the channel passed in, through `iav_canal`.
    readRecords(xml, db, tabela, describedColumns<Tiavsirs>(),
                [=](Tiavsirs &r) { r.iav_canal = canal; });
}

void getXmlKeypadKeys(TabelaKeypadKeys &tabela, Tkeypad *keypad, TBancoDados &db,
                      const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tkeypadkey>(),
                [=](Tkeypadkey &r) { r.keypad_pai = keypad; });
}

void getXmlKeypadSenhas(TabelaSenhaKeys &tabela, Tkeypad *keypad, TBancoDados &db,
                        const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<Tsenhakey>(),
                [=](Tsenhakey &r) { r.keypad_pai = keypad; });
}

void getXmlBotoesControleWeb(TabelaBotoesControleWeb &tabela, TControleWeb *controle,
                             TBancoDados &db, const QString &xml)
{
    readRecords(xml, db, tabela, describedColumns<TBotaoControleWeb>(),
                [=](TBotaoControleWeb &r) { r.controle_pai = controle; });
}
