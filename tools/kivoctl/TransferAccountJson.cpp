/*
 * Rebuilds an account database in memory from a JSON dump. transferAccountFromFile parses a file,
 * and transferAccountFromJson walks the top-level tables. readCentral, readDevice and readScene
 * fill the nested rows through the database's add methods, so each child is attached to its
 * parent. The number, text and rows helpers throw a CommandError naming the key when a required
 * field is absent or has the wrong type. The optional helpers and optionalRows skip absent keys
 * and keep the target's default.
 */
#include "tools/kivoctl/TransferAccountJson.h"

#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/Command.h"

#include <QFile>

using json = nlohmann::json;

namespace {

int number(const json &row, const char *name)
{
    const auto it = row.find(name);
    if (it == row.end() || !it->is_number_integer())
        throw CommandError(std::string("account dump: a row has no integer \"") + name + "\"");
    return it->get<int>();
}

QString text(const json &row, const char *name)
{
    const auto it = row.find(name);
    if (it == row.end() || !it->is_string())
        throw CommandError(std::string("account dump: a row has no text \"") + name + "\"");
    return QString::fromStdString(it->get<std::string>());
}

const json &rows(const json &row, const char *name)
{
    // Returns a reference into the row, which stays valid while the dump lives. An empty array is
    // accepted and adds nothing.
    const auto it = row.find(name);
    if (it == row.end() || !it->is_array())
        throw CommandError(std::string("account dump: no table \"") + name + "\"");
    return *it;
}

// What only the installation report reads: taken when the dump has it, so that a dump
// holding just what a transfer needs is still read.
void optional(const json &row, const char *name, int &target)
{
    // Only an absent key keeps the default. A key that is present but null or of the wrong type
    // still throws, through number or text.
    if (row.contains(name))
        target = number(row, name);
}

void optional(const json &row, const char *name, QString &target)
{
    if (row.contains(name))
        target = text(row, name);
}

const json &optionalRows(const json &row, const char *name)
{
    // An absent table gives this shared empty array, so the loop runs zero times. A key that is
    // present but is not an array still throws through rows.
    static const json none = json::array();
    return row.contains(name) ? rows(row, name) : none;
}

// Devices and keypads both pass through here; the mac read here is an integer, unlike the
// central's text mac.
void readDevice(const json &row, TDispositivos &d)
{
    d.id = number(row, "id");
    d.tipo = number(row, "tipo");
    d.mac = number(row, "mac");
    optional(row, "nome", d.nome);
    optional(row, "icones_id", d.icones_id);
    optional(row, "versao", d.versao);
}

// Used for a central's scenes and for the user's scenes in lcenastemp. The caller creates the
// scene, and each lcenascargasblocos entry becomes a step under it.
void readScene(TBancoDados &db, const json &row, Tcenas &s)
{
    s.id = number(row, "id");
    s.key = number(row, "key");
    s.agendamento = number(row, "agendamento");
    s.hora = number(row, "hora");
    s.minuto = number(row, "minuto");
    s.semana = number(row, "semana");
    optional(row, "nome", s.nome);
    optional(row, "dia", s.dia);
    optional(row, "mes", s.mes);
    for (const json &b : rows(row, "lcenascargasblocos")) {
        // The step exists in db before its fields are read. A throw part-way through escapes
        // transferAccountFromJson, so its unique_ptr destroys the unfinished database.
        Tcenascargasblocos *block = db.addSceneStep(&s);
        block->id = number(b, "id");
        block->blocos_id = number(b, "blocos_id");
        block->carga_ou_canal_id = number(b, "carga_ou_canal_id");
        block->valor = number(b, "valor");
    }
}

void readCentral(TBancoDados &db, const json &row)
{
    // The central is added first, so devices, keypads, scenes and blasters can be attached to it
    // below.
    TCentral *c = db.addCentral();
    c->id = number(row, "id");
    c->mac = text(row, "mac");
    c->nome = text(row, "nome");
    c->indice = number(row, "indice");
    c->ordem = number(row, "ordem");
    optional(row, "versao_firmware", c->versao_firmware);
    for (const json &d : rows(row, "ldispositivos")) {
        TDispositivos *device = db.addDevice(c);
        readDevice(d, *device);
        // Every device needs an lcargas table, even an empty one.
        for (const json &l : rows(d, "lcargas")) {
            TCargas *load = db.addLoad(device);
            load->id = number(l, "id");
            load->canal = number(l, "canal");
            load->tipo = number(l, "tipo");
            load->set_acionamento = number(l, "set_acionamento");
            load->set_monitoramento = number(l, "set_monitoramento");
            optional(l, "nome", load->nome);
            optional(l, "offset", load->offset);
            optional(l, "range", load->range);
            optional(l, "dimming_speed", load->dimming_speed);
            optional(l, "tipo_equipamento_mvx", load->tipo_equipamento_mvx);
        }
    }
    for (const json &k : rows(row, "lkeypads")) {
        Tkeypad *keypad = db.addKeypad(c);
        readDevice(k, *keypad);
        for (const json &key : rows(k, "lkeypadkeys")) {
            Tkeypadkey *r = db.addKeypadKey(keypad);
            r->id = number(key, "id");
            r->key = number(key, "key");
            r->funcao = number(key, "funcao");
        }
        // lsenhakeys holds the keypad's user codes; each code needs a text senha.
        for (const json &code : rows(k, "lsenhakeys")) {
            Tsenhakey *r = db.addKeypadPassword(keypad);
            r->id = number(code, "id");
            r->ordem = number(code, "ordem");
            r->funcao = number(code, "funcao");
            r->senha = text(code, "senha");
        }
    }
    for (const json &s : rows(row, "lcenas"))
        readScene(db, s, *db.addScene(c));
    for (const json &b : rows(row, "liavs")) {
        Tiavs *blaster = db.addIrBlaster(c);
        blaster->id = number(b, "id");
        blaster->modelo = number(b, "modelo");
        blaster->mac = number(b, "mac");
        optional(b, "nome", blaster->nome);
        for (const json &ch : rows(b, "liavscanais")) {
            Tiavscanais *channel = db.addIrChannel(blaster);
            channel->id = number(ch, "id");
            optional(ch, "nome", channel->nome);
            for (const json &ir : rows(ch, "liavsirs")) {
                Tiavsirs *code = db.addIrCode(channel);
                code->id = number(ir, "id");
                code->key = number(ir, "key");
                optional(ir, "nome", code->nome);
            }
        }
    }
    // Where each camera is; its login and stream address are not read.
    for (const json &cam : optionalRows(row, "lcameras")) {
        TCameraJSONRecognized *camera = db.addCamera(c);
        camera->id = number(cam, "id");
        optional(cam, "NomeApresentacao", camera->NomeApresentacao);
        // NetWorkNetCommon may be absent. If it is present, it must be an object, and each of its
        // three fields is optional.
        if (cam.contains("NetWorkNetCommon")) {
            const json &net = cam["NetWorkNetCommon"];
            if (!net.is_object())
                throw CommandError("account dump: a camera's NetWorkNetCommon is not an object");
            optional(net, "HostIP", camera->NetWorkNetCommon.HostIP);
            optional(net, "mac", camera->NetWorkNetCommon.mac);
            optional(net, "TCPPort", camera->NetWorkNetCommon.TCPPort);
        }
    }
}

} // namespace

// lcentrais and lcenastemp are required; lusuarios, licones and lgeradores may be missing.
std::unique_ptr<TBancoDados> transferAccountFromJson(const json &dump)
{
    if (!dump.is_object())
        throw CommandError("account dump: not a JSON object");
    auto db = std::make_unique<TBancoDados>();
    for (const json &central : rows(dump, "lcentrais"))
        readCentral(*db, central);
    for (const json &scene : rows(dump, "lcenastemp"))
        readScene(*db, scene, *db->addUserScene());
    for (const json &row : optionalRows(dump, "lusuarios")) {
        Tusuario *user = db->addUser();
        user->id = number(row, "id");
        optional(row, "nome", user->nome);
    }
    for (const json &row : optionalRows(dump, "licones")) {
        Ticone *icon = db->addIcon();
        icon->id = number(row, "id");
        optional(row, "arquivo", icon->arquivo);
    }
    for (const json &row : optionalRows(dump, "lgeradores")) {
        Tgerador *type = db->addDeviceType();
        type->id = number(row, "id");
        optional(row, "tipo", type->tipo);
        optional(row, "versao", type->versao);
        optional(row, "nome", type->nome);
    }
    return db;
}

std::unique_ptr<TBancoDados> transferAccountFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandError("cannot read " + path.toStdString() + ": " +
                           file.errorString().toStdString());
    // Parsing with exceptions turned off returns a discarded value instead of throwing on
    // malformed text, and that value becomes a CommandError below.
    const auto dump = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (dump.is_discarded())
        throw CommandError(path.toStdString() + " is not JSON");
    return transferAccountFromJson(dump);
}
