/*
 * Turns an account database into ordered JSON for dumps, with each list as an array and each
 * record as an object. Most records go through described(), which writes every field that
 * forEachField reports, in its order. Nested lists come after those fields under their own names,
 * so keys always come out in a fixed order. The link lists of users and centrals are written as
 * arrays of ids rather than whole records. Cameras and their network block are written field by
 * field with FIELD.
 */
#include "tools/kivoctl/AccountJson.h"

#include "model/EstruturaDeDados.h"
#include "model/RecordDescriptions.h"

#include <QString>

using json = nlohmann::ordered_json;

namespace {

json value(int v)
{
    return v;
}
json value(bool v)
{
    return v;
}
json value(const QString &v)
{
    // QString fields are written as UTF-8 strings through toStdString.
    return v.toStdString();
}

// toJson can be any callable taking a record, such as a function here or a described<T> instance.
// TMyList holds pointers, which are dereferenced for each row.
template <class T, class F>
json table(const TMyList<T> &list, F toJson)
{
    json rows = json::array();
    for (const T *record : list)
        rows.push_back(toJson(*record));
    return rows;
}

// Only the ids of the links are written; the link records themselves appear once, under
// lusercentrallocals.
json linkIds(const TabelaUserCentralLocal &links)
{
    json ids = json::array();
    for (const Tusercentrallocal *link : links)
        ids.push_back(link->id);
    return ids;
}

// Every described field of record r under its own name, in the description's order.
template <class R>
json described(const R &r)
{
    json j;
    forEachField(r, [&](const char *name, const auto &v) { j[name] = value(v); });
    return j;
}

// One field of record r under its own name.
#define FIELD(name) j[#name] = value(r.name)

json record(const TIdObject &r)
{
    json j;
    FIELD(id);
    FIELD(modificado);
    return j;
}

json usuario(const Tusuario &r)
{
    json j = described(r);
    j["user_central_local_ref"] = linkIds(r.user_central_local_ref);
    return j;
}

json dispositivo(const TDispositivos &r)
{
    json j = described(r);
    j["lcargas"] = table(r.lcargas, described<TCargas>);
    j["lcargasMonitoramento"] = table(r.lcargasMonitoramento, described<TcargasMonitoramento>);
    return j;
}

// A keypad shows as its device, then `entradas` and its own tables.
json keypad(const Tkeypad &r)
{
    // A keypad goes through dispositivo, so its object starts with the device's fields and load
    // tables.
    json j = dispositivo(r);
    FIELD(entradas);
    j["lkeypadkeys"] = table(r.lkeypadkeys, described<Tkeypadkey>);
    j["lsenhakeys"] = table(r.lsenhakeys, described<Tsenhakey>);
    return j;
}

json cena(const Tcenas &r)
{
    json j = described(r);
    j["lcenascargasblocos"] = table(r.lcenascargasblocos, described<Tcenascargasblocos>);
    return j;
}

json iavCanal(const Tiavscanais &r)
{
    json j = described(r);
    j["liavsirs"] = table(r.liavsirs, described<Tiavsirs>);
    return j;
}

json iav(const Tiavs &r)
{
    json j = described(r);
    // Channels carry their own IR lists, so an iav nests three levels deep: iav, channels, IRs.
    j["liavscanais"] = table(r.liavscanais, iavCanal);
    return j;
}

json networkCommon(const TCameraJSONNetWorkNetCommon &r)
{
    json j;
    FIELD(GateWay);
    FIELD(HostIP);
    FIELD(HostName);
    FIELD(HttpPort);
    FIELD(mac);
    FIELD(MaxBps);
    FIELD(MonMode);
    FIELD(SSLPort);
    FIELD(Submask);
    FIELD(TCPMaxConn);
    FIELD(TCPPort);
    FIELD(TransferPlan);
    FIELD(UDPPort);
    FIELD(UseHSDownLoad);
    return j;
}

json camera(const TCameraJSONRecognized &r)
{
    // record writes only id and modificado. The remaining camera fields follow in the listed
    // order, with the network block nested where it appears.
    json j = record(r);
    FIELD(Name);
    j["NetWorkNetCommon"] = networkCommon(r.NetWorkNetCommon);
    FIELD(Ret);
    FIELD(SessionID);
    FIELD(NomeApresentacao);
    FIELD(IconesID);
    FIELD(UserCentralLocal);
    FIELD(TipoCamera);
    FIELD(URL);
    FIELD(Channel);
    FIELD(User);
    FIELD(Password);
    return j;
}

json controleWeb(const TControleWeb &r)
{
    json j = described(r);
    j["lbotoes"] = table(r.lbotoes, described<TBotaoControleWeb>);
    return j;
}

json central(const TCentral &r)
{
    json j = described(r);
    j["user_central_local_ref"] = linkIds(r.user_central_local_ref);
    j["ldispositivos"] = table(r.ldispositivos, dispositivo);
    j["lcenas"] = table(r.lcenas, cena);
    j["liavs"] = table(r.liavs, iav);
    j["lkeypads"] = table(r.lkeypads, keypad);
    j["lcameras"] = table(r.lcameras, camera);
    j["lambientes"] = table(r.lambientes, described<TAmbiente>);
    j["lcontrolesweb"] = table(r.lcontrolesweb, controleWeb);
    return j;
}

#undef FIELD

} // namespace

// The top-level keys come in this order. Scenes in lcenastemp use the same cena shape as a
// central's scenes.
json accountToJson(const TBancoDados &db)
{
    json j;
    j["lusuarios"] = table(db.lusuarios, usuario);
    j["lusercentrallocals"] = table(db.lusercentrallocals, described<Tusercentrallocal>);
    j["lcentrais"] = table(db.lcentrais, central);
    j["lcenastemp"] = table(db.lcenastemp, cena);
    j["licones"] = table(db.licones, described<Ticone>);
    j["lgeradores"] = table(db.lgeradores, described<Tgerador>);
    return j;
}
