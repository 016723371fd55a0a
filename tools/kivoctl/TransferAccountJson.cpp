#include "tools/kivoctl/TransferAccountJson.h"

#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/Command.h"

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
    const auto it = row.find(name);
    if (it == row.end() || !it->is_array())
        throw CommandError(std::string("account dump: no table \"") + name + "\"");
    return *it;
}

void readDevice(const json &row, TDispositivos &d)
{
    d.id = number(row, "id");
    d.tipo = number(row, "tipo");
    d.mac = number(row, "mac");
}

void readScene(TBancoDados &db, const json &row, Tcenas &s)
{
    s.id = number(row, "id");
    s.key = number(row, "key");
    s.agendamento = number(row, "agendamento");
    s.hora = number(row, "hora");
    s.minuto = number(row, "minuto");
    s.semana = number(row, "semana");
    for (const json &b : rows(row, "lcenascargasblocos")) {
        Tcenascargasblocos *block = db.addSceneStep(&s);
        block->id = number(b, "id");
        block->blocos_id = number(b, "blocos_id");
        block->carga_ou_canal_id = number(b, "carga_ou_canal_id");
        block->valor = number(b, "valor");
    }
}

void readCentral(TBancoDados &db, const json &row)
{
    TCentral *c = db.addCentral();
    c->id = number(row, "id");
    c->mac = text(row, "mac");
    c->nome = text(row, "nome");
    c->indice = number(row, "indice");
    c->ordem = number(row, "ordem");
    for (const json &d : rows(row, "ldispositivos")) {
        TDispositivos *device = db.addDevice(c);
        readDevice(d, *device);
        for (const json &l : rows(d, "lcargas")) {
            TCargas *load = db.addLoad(device);
            load->id = number(l, "id");
            load->canal = number(l, "canal");
            load->tipo = number(l, "tipo");
            load->set_acionamento = number(l, "set_acionamento");
            load->set_monitoramento = number(l, "set_monitoramento");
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
        for (const json &ch : rows(b, "liavscanais")) {
            Tiavscanais *channel = db.addIrChannel(blaster);
            channel->id = number(ch, "id");
            for (const json &ir : rows(ch, "liavsirs")) {
                Tiavsirs *code = db.addIrCode(channel);
                code->id = number(ir, "id");
                code->key = number(ir, "key");
            }
        }
    }
}

} // namespace

std::unique_ptr<TBancoDados> transferAccountFromJson(const json &dump)
{
    if (!dump.is_object())
        throw CommandError("account dump: not a JSON object");
    auto db = std::make_unique<TBancoDados>();
    for (const json &central : rows(dump, "lcentrais"))
        readCentral(*db, central);
    for (const json &scene : rows(dump, "lcenastemp"))
        readScene(*db, scene, *db->addUserScene());
    return db;
}
