/*
 * Checks that every record class uploads itself through sync() with its own service operation and
 * exact parameters. It also checks that each record keeps its id, modified flag and place in its
 * parent table right after success, refusal or exception. The uploadCases table pairs each
 * operation with a factory building a record under parents of known ids, a predicate for
 * membership in the parent's table, and the ordered insert parameters; everyUploadingClass adds
 * the central, the user and the user-central link. Fixture tests run against the logged service,
 * and the failure tests against ScriptedService, which returns a set answer or throws.
 */
#include "SyncFixture.h"

#include "cloud/WebServiceError.h"
#include "model/SyncService.h"

#include <cstdlib>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using Params = QList<QPair<QString, QString>>;

// One record class: how to make a new record of it (with recognisable values, under
// parents that exist in the demo seed), the parameters its insert must send, and whether
// it is still listed in its parent table.
struct UploadCase
{
    // Name of the service operation the class calls, as logged by the fixture's service.
    QString operation;
    // Builds one new record with id 0 in the given database under central C, creating parents with
    // the ids its parameters name.
    std::function<TIdObject *(TBancoDados &, TCentral *)> make;
    // True while the record is in its parent's table; a completed delete must make it false.
    std::function<bool(TIdObject *)> listed;
    // Expected insert parameters, compared as a whole ordered list, so both names and order
    // matter. The classes added by everyUploadingClass leave it empty, because only the insert
    // test reads it.
    Params insert;
};

// A parent device already holding server id 3, so a child's dispositivos_id 3 names a stored
// parent.
TDispositivos *storedDevice(TBancoDados &db, TCentral *C)
{
    TDispositivos *d = db.addDevice(C);
    d->id = 3;
    return d;
}

// A parent keypad with server id 1, matching the keypad_id 1 of keys and passwords.
Tkeypad *storedKeypad(TBancoDados &db, TCentral *C)
{
    Tkeypad *k = db.addKeypad(C);
    k->id = 1;
    return k;
}

// Turns a getter of the parent table into a predicate on the base type. The static_cast relies on
// each case pairing its factory with a getter of the same record type.
template <class R, class Table>
std::function<bool(TIdObject *)> listedIn(std::function<Table &(R *)> table)
{
    return [table](TIdObject *o) {
        R *r = static_cast<R *>(o);
        return table(r).IndexOf(r) >= 0;
    };
}

std::vector<UploadCase> uploadCases()
{
    // Each factory's values are chosen to reappear, as text, in its expected list. Every insert
    // sends id 0 first and opc 1, and updates and deletes send opc 2 and 3, as the insert test
    // checks.
    return {
        {u"sync_device"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             TDispositivos *d = db.addDevice(C);
             d->user_central_local_id = 1;
             d->icones_id = 6;
             d->nome = u"Plug sala"_s;
             d->tipo = 2;
             d->versao = u"3"_s;
             d->mac = 4711;
             d->reconhecido = 1;
             d->monitoramento = 1;
             d->animado = 1;
             return d;
         },
         listedIn<TDispositivos, TabelaDispositivos>([](TDispositivos *d) -> TabelaDispositivos & {
             return d->central_pai->ldispositivos;
         }),
         {{u"id"_s, u"0"_s},
          {u"user_central_local_id"_s, u"1"_s},
          {u"icones_id"_s, u"6"_s},
          {u"nome"_s, u"Plug sala"_s},
          {u"tipo"_s, u"2"_s},
          {u"versao"_s, u"3"_s},
          {u"mac"_s, u"4711"_s},
          {u"reconhecido"_s, u"1"_s},
          {u"monitoramento"_s, u"1"_s},
          {u"animado"_s, u"1"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_keypad"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             Tkeypad *k = db.addKeypad(C);
             k->user_central_local_id = 1;
             k->icones_id = 8;
             k->nome = u"Keypad hall"_s;
             k->mac = 40;
             k->tipo = 12;
             k->entradas = 4;
             k->versao = u"2"_s;
             return k;
         },
         listedIn<Tkeypad, TabelaKeypads>(
             [](Tkeypad *k) -> TabelaKeypads & { return k->central_pai->lkeypads; }),
         {{u"id"_s, u"0"_s},
          {u"user_central_local_id"_s, u"1"_s},
          {u"icones_id"_s, u"8"_s},
          {u"nome"_s, u"Keypad hall"_s},
          {u"mac"_s, u"40"_s},
          {u"tipo"_s, u"12"_s},
          {u"entradas"_s, u"4"_s},
          {u"opc"_s, u"1"_s},
          {u"versao"_s, u"2"_s}}},
        {u"sync_charge"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             // storedDevice gives the load a parent device with id 3, which the load also names in
             // dispositivos_id.
             TCargas *l = db.addLoad(storedDevice(db, C));
             l->dispositivos_id = 3;
             l->ambientes_id = 2;
             l->icones_id = 5;
             l->mac = 77;
             l->canal = 2;
             l->tipo = 3;
             l->nome = u"Lustre"_s;
             l->status = 1;
             l->propriedades = u"p=1"_s;
             l->editavel = 1;
             l->animado = 1;
             l->set_acionamento = 11;
             l->set_monitoramento = 12;
             l->set_status = 13;
             l->offset = 14;
             l->range = 200;
             l->tipo_equipamento_mvx = 6;
             l->dimming_speed = 3;
             return l;
         },
         listedIn<TCargas, TabelaCargas>(
             [](TCargas *l) -> TabelaCargas & { return l->dispositivo_pai->lcargas; }),
         {{u"id"_s, u"0"_s},
          {u"dispositivos_id"_s, u"3"_s},
          {u"ambientes_id"_s, u"2"_s},
          {u"icones_id"_s, u"5"_s},
          {u"mac"_s, u"77"_s},
          {u"canal"_s, u"2"_s},
          {u"tipo"_s, u"3"_s},
          {u"nome"_s, u"Lustre"_s},
          {u"status"_s, u"1"_s},
          {u"propriedades"_s, u"p=1"_s},
          {u"editavel"_s, u"1"_s},
          {u"animado"_s, u"1"_s},
          {u"set_acionamento"_s, u"11"_s},
          {u"set_monitoramento"_s, u"12"_s},
          {u"set_status"_s, u"13"_s},
          {u"opc"_s, u"1"_s},
          {u"offset"_s, u"14"_s},
          {u"range"_s, u"200"_s},
          {u"tipo_equipamento_mvx"_s, u"6"_s},
          {u"dimming_speed"_s, u"3"_s}}},
        {u"sync_charge_monitor"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             // Monitoring channels sit in the device's own monitoring table, not in lcargas.
             TcargasMonitoramento *m = db.addMonitoringChannel(storedDevice(db, C));
             m->dispositivos_id = 3;
             m->ambientes_id = 1;
             m->icones_id = 9;
             m->mac = 78;
             m->canal = 4;
             m->tipo = 5;
             m->nome = u"Consumo"_s;
             m->status = 1;
             m->propriedades = u"w"_s;
             m->editavel = 1;
             m->animado = 0;
             return m;
         },
         listedIn<TcargasMonitoramento, TabelaCargasMonitor>(
             [](TcargasMonitoramento *m) -> TabelaCargasMonitor & {
                 return m->dispositivo_pai->lcargasMonitoramento;
             }),
         {{u"id"_s, u"0"_s},
          {u"dispositivos_id"_s, u"3"_s},
          {u"ambientes_id"_s, u"1"_s},
          {u"icones_id"_s, u"9"_s},
          {u"mac"_s, u"78"_s},
          {u"canal"_s, u"4"_s},
          {u"tipo"_s, u"5"_s},
          {u"nome"_s, u"Consumo"_s},
          {u"status"_s, u"1"_s},
          {u"propriedades"_s, u"w"_s},
          {u"editavel"_s, u"1"_s},
          {u"animado"_s, u"0"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_scene_task"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             Tcenas *s = db.addScene(C);
             s->user_central_local_id = 1;
             s->icones_id = 3;
             s->nome = u"Jantar"_s;
             s->descricao = u"luzes baixas"_s;
             s->protegido = 1;
             s->key = 7;
             s->agendamento = 1;
             s->minuto = 30;
             s->hora = 20;
             s->dia = 15;
             s->semana = 2;
             s->mes = 6;
             return s;
         },
         listedIn<Tcenas, TabelaCenas>(
             [](Tcenas *s) -> TabelaCenas & { return s->central_pai->lcenas; }),
         {{u"id"_s, u"0"_s},
          {u"user_central_local_id"_s, u"1"_s},
          {u"icones_id"_s, u"3"_s},
          {u"nome"_s, u"Jantar"_s},
          {u"descricao"_s, u"luzes baixas"_s},
          {u"protegido"_s, u"1"_s},
          {u"key"_s, u"7"_s},
          {u"agendamento"_s, u"1"_s},
          {u"minuto"_s, u"30"_s},
          {u"hora"_s, u"20"_s},
          {u"dia"_s, u"15"_s},
          {u"semana"_s, u"2"_s},
          {u"mes"_s, u"6"_s},
          {u"opc"_s, u"1"_s},
          {u"user_id"_s, u"5"_s}}},
        {u"sync_scene_charge_block"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             // Parent scene id 1 matches the step's cenas_id.
             Tcenas *scene = db.addScene(C);
             scene->id = 1;
             Tcenascargasblocos *b = db.addSceneStep(scene);
             b->cenas_id = 1;
             // carga_ou_canal_id goes up as cargas_id, and user_central_local_id below goes up as
             // ucl_id.
             b->carga_ou_canal_id = 4;
             b->blocos_id = 2;
             b->valor = 80;
             b->subvalor = 3;
             b->valor_string = u"0000 006D"_s;
             b->ordem = 5;
             b->user_central_local_id = 1;
             return b;
         },
         listedIn<Tcenascargasblocos, TabelaCenasCargasBlocos>(
             [](Tcenascargasblocos *b) -> TabelaCenasCargasBlocos & {
                 return b->cena_pai->lcenascargasblocos;
             }),
         {{u"id"_s, u"0"_s},
          {u"cenas_id"_s, u"1"_s},
          {u"cargas_id"_s, u"4"_s},
          {u"blocos_id"_s, u"2"_s},
          {u"valor"_s, u"80"_s},
          {u"subvalor"_s, u"3"_s},
          {u"valor_string"_s, u"0000 006D"_s},
          {u"ordem"_s, u"5"_s},
          {u"opc"_s, u"1"_s},
          {u"ucl_id"_s, u"1"_s}}},
        {u"sync_iav"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             Tiavs *b = db.addIrBlaster(C);
             b->user_central_local_id = 1;
             b->mac = 9;
             b->modelo = 4;
             b->nome = u"IR quarto"_s;
             return b;
         },
         listedIn<Tiavs, TabelaIAVs>(
             [](Tiavs *b) -> TabelaIAVs & { return b->central_pai->liavs; }),
         {{u"id"_s, u"0"_s},
          {u"user_central_local_id"_s, u"1"_s},
          {u"mac"_s, u"9"_s},
          {u"modelo"_s, u"4"_s},
          {u"nome"_s, u"IR quarto"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_iav_channel"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             Tiavs *blaster = db.addIrBlaster(C);
             // Parent blaster id 1 matches the channel's iavs_id, which goes up under the name
             // iav_id.
             blaster->id = 1;
             Tiavscanais *h = db.addIrChannel(blaster);
             h->iavs_id = 1;
             h->icones_id = 12;
             h->nome = u"Som"_s;
             h->numero = 2;
             h->quantidade = 3;
             return h;
         },
         listedIn<Tiavscanais, TabelaIAVsCanais>(
             [](Tiavscanais *h) -> TabelaIAVsCanais & { return h->iav_pai->liavscanais; }),
         {{u"id"_s, u"0"_s},
          {u"iav_id"_s, u"1"_s},
          {u"icones_id"_s, u"12"_s},
          {u"nome"_s, u"Som"_s},
          {u"numero"_s, u"2"_s},
          {u"quantidade"_s, u"3"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_iav_ir"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             Tiavs *blaster = db.addIrBlaster(C);
             Tiavscanais *channel = db.addIrChannel(blaster);
             // Parent channel id 1 matches the code's iavs_canais_id.
             channel->id = 1;
             Tiavsirs *r = db.addIrCode(channel);
             r->iavs_canais_id = 1;
             r->icones_id = 14;
             r->nome = u"Mudo"_s;
             r->codigo = u"0000 006D 0022"_s;
             r->learning = 1;
             r->key = 9;
             return r;
         },
         listedIn<Tiavsirs, TabelaIAVsIRs>(
             [](Tiavsirs *r) -> TabelaIAVsIRs & { return r->iav_canal->liavsirs; }),
         {{u"id"_s, u"0"_s},
          {u"iavs_canais_id"_s, u"1"_s},
          {u"icones_id"_s, u"14"_s},
          {u"nome"_s, u"Mudo"_s},
          {u"codigo"_s, u"0000 006D 0022"_s},
          {u"learning"_s, u"1"_s},
          {u"key"_s, u"9"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_keypad_key"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             Tkeypadkey *k = db.addKeypadKey(storedKeypad(db, C));
             k->keypad_id = 1;
             k->key = 3;
             k->tipo = 2;
             k->funcao = 17;
             k->subfuncao = 4;
             return k;
         },
         listedIn<Tkeypadkey, TabelaKeypadKeys>(
             [](Tkeypadkey *k) -> TabelaKeypadKeys & { return k->keypad_pai->lkeypadkeys; }),
         {{u"id"_s, u"0"_s},
          {u"keypad_id"_s, u"1"_s},
          {u"key"_s, u"3"_s},
          {u"tipo"_s, u"2"_s},
          {u"funcao"_s, u"17"_s},
          {u"subfuncao"_s, u"4"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_iat_senhas"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             // The password's keypad_id goes up as dispositivos_id and its funcao as cena_id.
             Tsenhakey *p = db.addKeypadPassword(storedKeypad(db, C));
             p->keypad_id = 1;
             p->funcao = 2;
             p->tamanho = 4;
             p->senha = u"1234"_s;
             p->usuario = u"Ana"_s;
             p->ordem = 1;
             return p;
         },
         listedIn<Tsenhakey, TabelaSenhaKeys>(
             [](Tsenhakey *p) -> TabelaSenhaKeys & { return p->keypad_pai->lsenhakeys; }),
         {{u"id"_s, u"0"_s},
          {u"dispositivos_id"_s, u"1"_s},
          {u"cena_id"_s, u"2"_s},
          {u"tamanho"_s, u"4"_s},
          {u"senha"_s, u"1234"_s},
          {u"usuario"_s, u"Ana"_s},
          {u"ordem"_s, u"1"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_ambiente"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             // Rooms send their link as ucl_id, not user_central_local_id.
             TAmbiente *a = db.addRoom(C);
             a->user_central_local_id = 1;
             a->icones_id = 2;
             a->nome = u"Varanda"_s;
             return a;
         },
         listedIn<TAmbiente, TabelaAmbientes>(
             [](TAmbiente *a) -> TabelaAmbientes & { return a->central_pai->lambientes; }),
         {{u"id"_s, u"0"_s},
          {u"ucl_id"_s, u"1"_s},
          {u"icones_id"_s, u"2"_s},
          {u"nome"_s, u"Varanda"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_controle_web"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             TControleWeb *w = db.addWebControl(C);
             w->user_central_local_id = 1;
             w->icones_id = 4;
             w->nome = u"TV quarto"_s;
             return w;
         },
         listedIn<TControleWeb, TabelaControleWeb>(
             [](TControleWeb *w) -> TabelaControleWeb & { return w->central_pai->lcontrolesweb; }),
         {{u"id"_s, u"0"_s},
          {u"ucl_id"_s, u"1"_s},
          {u"icones_id"_s, u"4"_s},
          {u"nome"_s, u"TV quarto"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_botao_controle"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             TControleWeb *control = db.addWebControl(C);
             // Parent control id 1 matches the button's controle_id.
             control->id = 1;
             TBotaoControleWeb *b = db.addWebControlButton(control);
             b->controle_id = 1;
             b->iav_ir_id = 2;
             b->key = 3;
             b->keypos = 4;
             b->tipo = 5;
             b->funcao = 6;
             b->subfuncao = 7;
             return b;
         },
         listedIn<TBotaoControleWeb, TabelaBotoesControleWeb>(
             [](TBotaoControleWeb *b) -> TabelaBotoesControleWeb & {
                 return b->controle_pai->lbotoes;
             }),
         {{u"id"_s, u"0"_s},
          {u"controle_id"_s, u"1"_s},
          {u"iav_ir_id"_s, u"2"_s},
          {u"key"_s, u"3"_s},
          {u"keypos"_s, u"4"_s},
          {u"tipo"_s, u"5"_s},
          {u"funcao"_s, u"6"_s},
          {u"subfuncao"_s, u"7"_s},
          {u"opc"_s, u"1"_s}}},
        {u"sync_security_new"_s,
         [](TBancoDados &db, TCentral *C) -> TIdObject * {
             TCameraJSONRecognized *c = db.addCamera(C);
             c->UserCentralLocal = 1;
             c->IconesID = 15;
             c->NomeApresentacao = u"Garagem"_s;
             c->TipoCamera = 2;
             c->User = u"admin"_s;
             c->Password = u"pw"_s;
             c->Ret = 100;
             c->SessionID = u"0x1f"_s;
             c->Channel = 1;
             auto &net = c->NetWorkNetCommon;
             net.HostIP = u"127.0.0.9"_s;
             // Set in lower case; the insert is expected to send it in upper case.
             net.mac = u"00:12:ab:cd:ef:01"_s;
             net.TCPPort = 34567;
             net.UDPPort = 34568;
             net.Submask = u"255.255.255.0"_s;
             net.GateWay = u"127.0.0.1"_s;
             net.HostName = u"cam1"_s;
             net.MaxBps = 512;
             net.MonMode = u"TCP"_s;
             net.SSLPort = 8443;
             net.TCPMaxConn = 10;
             net.TransferPlan = u"Quality"_s;
             net.UseHSDownLoad = true;
             // MountURL builds the url from host, TCP port, user, password and channel, so it runs
             // after every network field is set. Fields not set here go up as 0 or empty.
             c->MountURL();
             return c;
         },
         listedIn<TCameraJSONRecognized, TabelaCameras>(
             [](TCameraJSONRecognized *c) -> TabelaCameras & { return c->CentralPai->lcameras; }),
         {{u"id"_s, u"0"_s},
          {u"user_central_local_id"_s, u"1"_s},
          {u"zonas_id"_s, u"0"_s},
          {u"icones_id"_s, u"15"_s},
          {u"nome"_s, u"Garagem"_s},
          {u"tipo"_s, u"2"_s},
          {u"url"_s, u"rtsp://127.0.0.9:34567/user=admin&password=pw&channel=1&stream=0.sdp"_s},
          {u"protegido"_s, u"0"_s},
          {u"IP"_s, u"127.0.0.9"_s},
          {u"mac"_s, u"00:12:AB:CD:EF:01"_s},
          {u"user"_s, u"admin"_s},
          {u"pass"_s, u"pw"_s},
          {u"alarm"_s, u"0"_s},
          {u"codigo"_s, u""_s},
          {u"port"_s, u"34567"_s},
          {u"udpport"_s, u"34568"_s},
          {u"submask"_s, u"255.255.255.0"_s},
          {u"gateway"_s, u"127.0.0.1"_s},
          {u"hostname"_s, u"cam1"_s},
          {u"maxbps"_s, u"512"_s},
          {u"monmode"_s, u"TCP"_s},
          {u"sslport"_s, u"8443"_s},
          {u"tcpmaxconn"_s, u"10"_s},
          {u"transferplan"_s, u"Quality"_s},
          {u"usehddownload"_s, u"1"_s},
          {u"ret"_s, u"100"_s},
          {u"sessionid"_s, u"0x1f"_s},
          {u"opc"_s, u"1"_s}}},
    };
}

// SyncFixture supplies db, central C, the logged service and its calls; RecordUpload adds nothing.
class RecordUpload : public SyncFixture
{};

// Every record class inserts, updates and deletes itself with its own operation and
// argument order; the insert takes the new id, the delete takes the record out of its
// parent table and leaves it allocated with its id positive again.
TEST_F(RecordUpload, InsertUpdateDeleteOfEveryRecordClass)
{
    // All cases add their records to the same fixture database, one after another.
    for (const UploadCase &c : uploadCases()) {
        SCOPED_TRACE(c.operation.toStdString());
        TIdObject *record = c.make(db, C);
        record->modificado = true;

        // An insert returns the new server id, stores it in the record and clears the modified
        // flag.
        const int newId = record->sync(service.get());
        ASSERT_GT(newId, 0);
        EXPECT_EQ(record->id, newId);
        EXPECT_FALSE(record->modificado);
        ASSERT_FALSE(calls(c.operation).isEmpty());
        EXPECT_EQ(calls(c.operation).last().parameters, c.insert);

        // With a positive id and the flag set again, the next sync is an update sending the same
        // id with opc 2.
        record->modificado = true;
        EXPECT_EQ(record->sync(service.get()), newId);
        EXPECT_EQ(calls(c.operation).last().value(u"id"_s), QString::number(newId));
        EXPECT_EQ(calls(c.operation).last().value(u"opc"_s), u"2"_s);
        EXPECT_FALSE(record->modificado);
        EXPECT_TRUE(c.listed(record));

        // Negating the id marks a pending deletion. The call sends the positive id with opc 3,
        // takes the record out of its parent's table, and leaves it allocated with its id positive
        // again.
        record->id = -newId;
        record->modificado = true;
        EXPECT_NE(record->sync(service.get()), 0);
        EXPECT_EQ(calls(c.operation).last().value(u"id"_s), QString::number(newId));
        EXPECT_EQ(calls(c.operation).last().value(u"opc"_s), u"3"_s);
        EXPECT_FALSE(c.listed(record));
        EXPECT_EQ(record->id, newId);
    }
}

TEST_F(RecordUpload, NewCentralGetsItsLinkUploadedAndListed)
{
    TCentral *central = db.addCentral();
    central->icones_id = 1;
    central->indice = 40;
    central->mac = u"00-1A-2B-3C-4D-99"_s;
    central->nome = u"Escritório"_s;
    central->versao_firmware = u"V2.10"_s;
    central->ordem = 3;
    central->modificado = true;

    // The central's insert also creates its user-central link on the service.
    const int id = central->sync(service.get());
    ASSERT_GT(id, 0);
    EXPECT_EQ(central->id, id);
    EXPECT_FALSE(central->modificado);
    // The service's user name and password go up between opc and ordem.
    const Params expected{{u"id"_s, u"0"_s},
                          {u"icones_id"_s, u"1"_s},
                          {u"indice"_s, u"40"_s},
                          {u"mac"_s, u"00-1A-2B-3C-4D-99"_s},
                          {u"nome"_s, u"Escritório"_s},
                          {u"versao_firmware"_s, u"V2.10"_s},
                          {u"opc"_s, u"1"_s},
                          {u"nome_usuario"_s, service->Nome_Usuario()},
                          {u"senha_usuario"_s, service->Senha_Usuario()},
                          {u"ordem"_s, u"3"_s}};
    EXPECT_EQ(calls(u"sync_central"_s).last().parameters, expected);

    const LoggedCall link = calls(u"sync_user_central_local"_s).last();
    // The link pairs user 5 with the new central id.
    EXPECT_EQ(link.parameters, (Params{{u"id"_s, u"0"_s},
                                       {u"user_id"_s, u"5"_s},
                                       {u"central_id"_s, QString::number(id)},
                                       {u"local_id"_s, u"1"_s},
                                       {u"opc"_s, u"1"_s}}));
    // The created link is stored among the central's refs and in the database's link table, and
    // its id becomes the central's ucl_id_temp.
    ASSERT_EQ(central->user_central_local_ref.Count(), 1);
    Tusercentrallocal *created = central->user_central_local_ref[0];
    EXPECT_GT(created->id, 0);
    EXPECT_EQ(central->ucl_id_temp, created->id);
    EXPECT_GE(db.lusercentrallocals.IndexOf(created), 0);
}

TEST_F(RecordUpload, CentralWhoseLinkIsRefusedStaysWithoutLink)
{
    // Only the link is refused; the central insert itself still succeeds.
    addFault(u"sync_user_central_local=zero"_s);
    TCentral *central = db.addCentral();
    central->mac = u"00-1A-2B-3C-4D-98"_s;
    central->modificado = true;

    EXPECT_GT(central->sync(service.get()), 0);
    EXPECT_EQ(central->user_central_local_ref.Count(), 0);
    EXPECT_EQ(db.lusercentrallocals.Count(), 1); // only the fixture's link
    // With no link, the central has no link id either.
    EXPECT_EQ(central->ucl_id_temp, 0);
}

// A deleted central deletes each of its links on the service as well.
TEST_F(RecordUpload, DeletedCentralTakesItsLinksAlong)
{
    // link1 is the fixture's link of C, kept to check that it leaves the link table.
    Tusercentrallocal *link = link1;
    // Id -1 marks C for deletion.
    C->id = -1;
    C->modificado = true;

    // The delete returns C's server id 1 and removes C from the central table.
    EXPECT_EQ(C->sync(service.get()), 1);
    EXPECT_EQ(db.lcentrais.IndexOf(C), -1);
    EXPECT_EQ(calls(u"sync_central"_s).last().value(u"opc"_s), u"3"_s);
    const LoggedCall linkCall = calls(u"sync_user_central_local"_s).last();
    // The link is deleted too, sent with its own id 1 and opc 3.
    EXPECT_EQ(linkCall.value(u"id"_s), u"1"_s);
    EXPECT_EQ(linkCall.value(u"opc"_s), u"3"_s);
    EXPECT_EQ(db.lusercentrallocals.IndexOf(link), -1);
}

TEST_F(RecordUpload, UserUploadsLanguageAndAccountUpdate)
{
    Tusuario *user = db.addUser();
    user->def_lang = 2;
    EXPECT_EQ(user->syncLang(service.get()), 0); // a new user has nothing to update
    EXPECT_TRUE(calls(u"sync_user_lang"_s).isEmpty());

    user->id = 5;
    user->user_id = 0;
    user->nome = u"demo"_s;
    user->email_antigo = u"demo@kivo.example"_s;
    user->email = u"novo@kivo.example"_s;
    user->nomecadastro = u"Conta"_s;
    user->senha = u"abc"_s;
    user->cep = u"01310100"_s;
    user->client = 1;
    user->modificado = true;
    // Once the user has id 5, syncLang sends only the id and def_lang and returns the id.
    EXPECT_EQ(user->syncLang(service.get()), 5);
    EXPECT_EQ(calls(u"sync_user_lang"_s).last().parameters,
              (Params{{u"id"_s, u"5"_s}, {u"def_lang"_s, u"2"_s}}));
    EXPECT_FALSE(user->modificado);

    user->modificado = true;
    // syncUpdate sends the account fields: nome as login, the old and new e-mails, client as
    // cliente, opc 2 and the language.
    EXPECT_EQ(user->syncUpdate(service.get()), 5);
    const LoggedCall update = calls(u"sync_user_client_update"_s).last();
    EXPECT_EQ(update.value(u"login"_s), u"demo"_s);
    EXPECT_EQ(update.value(u"emailantigo"_s), u"demo@kivo.example"_s);
    EXPECT_EQ(update.value(u"emailnovo"_s), u"novo@kivo.example"_s);
    EXPECT_EQ(update.value(u"cliente"_s), u"1"_s);
    EXPECT_EQ(update.value(u"opc"_s), u"2"_s);
    EXPECT_EQ(update.value(u"def_lang"_s), u"2"_s);
    EXPECT_FALSE(user->modificado);
}

TEST_F(RecordUpload, NewUserIsInsertedWithItsLinkAndATakenNameIsRefused)
{
    Tusuario *user = db.addUser();
    user->nome = u"novato"_s;
    user->email = u"novato@kivo.example"_s;
    user->client = 2;
    user->def_lang = 1;
    user->modificado = true;
    // An insert goes through sync_user_client with opc 1, and a link call follows.
    const int id = user->sync(service.get());
    ASSERT_GT(id, 0);
    EXPECT_EQ(user->id, id);
    const LoggedCall insert = calls(u"sync_user_client"_s).last();
    EXPECT_EQ(insert.value(u"cliente"_s), u"2"_s);
    EXPECT_EQ(insert.value(u"opc"_s), u"1"_s);
    EXPECT_EQ(insert.value(u"def_lang"_s), u"1"_s);
    const LoggedCall link = calls(u"sync_user_central_local"_s).last();
    // The link's user_id is the service's user 5, and its central_id carries the new user's id.
    EXPECT_EQ(link.value(u"user_id"_s), u"5"_s);
    EXPECT_EQ(link.value(u"central_id"_s), QString::number(id));

    Tusuario *again = db.addUser();
    again->nome = u"novato"_s;
    again->modificado = true;
    // A second user with the same nome is refused. Answer 0 leaves id 0 and the record still
    // modified.
    EXPECT_EQ(again->sync(service.get()), 0);
    EXPECT_EQ(again->id, 0);
    EXPECT_TRUE(again->modificado);
}

// A scriptable service without a network, for the answers and failures of one upload.
class ScriptedService : public SyncService
{
public:
    // Value every call returns; 0 plays a refusal.
    int answer = 0;
    // When set, every call throws WebServiceError instead of answering, though the call is still
    // counted.
    bool raise = false;
    int callsMade = 0;
    // Arguments of the latest call; the tests read the first one as the id sent.
    QVariantList lastArgs;

    // The operation name is ignored, and only the arguments are kept.
    int call(const QString &, const QVariantList &args) override
    {
        ++callsMade;
        lastArgs = args;
        if (raise)
            throw WebServiceError(u"connection refused"_s);
        return answer;
    }
    QString Nome_Usuario() const override { return u"demo"_s; }
    QString Senha_Usuario() const override { return u"x"_s; }
    int Id_Usuario() const override { return 5; }
};

// Every class that uploads itself: the record classes of the table above, plus the
// central, the user and the user-central link.
std::vector<UploadCase> everyUploadingClass()
{
    // The three classes added here have no insert list, since only the failure test uses this set
    // and it compares no parameters.
    std::vector<UploadCase> all = uploadCases();
    all.push_back({u"sync_central"_s,
                   [](TBancoDados &db, TCentral *) -> TIdObject * { return db.addCentral(); },
                   listedIn<TCentral, TabelaCentral>(
                       [](TCentral *c) -> TabelaCentral & { return c->bancodados_pai->lcentrais; }),
                   {}});
    all.push_back({u"sync_user_client"_s,
                   [](TBancoDados &db, TCentral *) -> TIdObject * { return db.addUser(); },
                   listedIn<Tusuario, TabelaUsuarios>([](Tusuario *u) -> TabelaUsuarios & {
                       return u->bancodados_pai->lusuarios;
                   }),
                   {}});
    all.push_back(
        {u"sync_user_central_local"_s,
         [](TBancoDados &db, TCentral *) -> TIdObject * { return db.addUserCentralLink(); },
         listedIn<Tusercentrallocal, TabelaUserCentralLocal>(
             [](Tusercentrallocal *l) -> TabelaUserCentralLocal & {
                 return l->bancodados_pai->lusercentrallocals;
             }),
         {}});
    return all;
}

// For every class, an insert, an update and a delete that the service refuses (answer
// 0) or that raises leave the record as it was and pending: no new id, a deletion still
// marked (negative, in its table) and sent with the server id. A deletion is offered
// again as a deletion: once the service takes it, the record leaves its table.
TEST(RecordUploadFailures, RefusedOrFailedUploadsStayPendingForEveryClass)
{
    // Two failure modes: the service answers 0, or the call throws.
    struct Failure
    {
        const char *name;
        int answer;
        bool raise;
    };
    for (const UploadCase &c : everyUploadingClass()) {
        for (const Failure &f : {Failure{"answer 0", 0, false}, Failure{"exception", 0, true}}) {
            // 0 exercises an insert, 57 an update and -57 a deletion of server id 57.
            for (const int id : {0, 57, -57}) {
                SCOPED_TRACE(c.operation.toStdString() + ", " + f.name + ", id " +
                             std::to_string(id));
                // A fresh database and central per combination, so no record or link from an
                // earlier run is counted.
                TBancoDados db{SessionDefaults{5, 0}};
                TCentral *C = db.addCentral();
                ScriptedService service;
                service.answer = f.answer;
                service.raise = f.raise;
                TIdObject *record = c.make(db, C);
                record->id = id;
                record->modificado = true;

                // A thrown error reaches the caller, and a 0 answer comes back as 0.
                if (f.raise)
                    EXPECT_THROW(record->sync(&service), WebServiceError);
                else
                    EXPECT_EQ(record->sync(&service), 0);
                // Exactly one call is made per attempt, with the absolute id first: 0, 57 and 57.
                EXPECT_EQ(service.callsMade, 1);
                EXPECT_EQ(service.lastArgs.value(0).toInt(), std::abs(id));
                EXPECT_EQ(record->id, id);
                EXPECT_TRUE(record->modificado);
                EXPECT_TRUE(c.listed(record));
                // No failed upload of a central or user may leave a link in the database.
                if (c.operation == u"sync_central"_s || c.operation == u"sync_user_client"_s) {
                    EXPECT_EQ(db.lusercentrallocals.Count(), 0); // no link for a failed insert
                }
                // Inserts and updates end here; only deletions are offered again.
                if (id >= 0)
                    continue;

                // The retry succeeds with answer 57. The deletion is sent with id 57 again, the
                // record leaves its table, its id turns positive and it is no longer modified.
                service.raise = false;
                service.answer = 57;
                EXPECT_EQ(record->sync(&service), 57);
                EXPECT_EQ(service.lastArgs.value(0).toInt(), 57);
                EXPECT_FALSE(c.listed(record));
                EXPECT_EQ(record->id, 57);
                EXPECT_FALSE(record->modificado);
            }
        }
    }
}

// A page deletes a central at once, without marking it modified; when the service
// refuses, the central stays marked for deletion and is flagged pending.
TEST(RecordUploadFailures, RefusedCentralDeletionIsFlaggedPending)
{
    // ScriptedService keeps its default answer 0, so the deletion is refused.
    TBancoDados db{SessionDefaults{5, 0}};
    TCentral *central = db.addCentral();
    // Marked for deletion but left unmodified, as the page does it.
    central->id = -3;
    ScriptedService service;
    EXPECT_EQ(central->sync(&service), 0);
    EXPECT_EQ(central->id, -3);
    // The refused deletion sets the modified flag itself, and the central keeps its place at index
    // 0.
    EXPECT_TRUE(central->modificado);
    EXPECT_EQ(db.lcentrais.IndexOf(central), 0);
}

// The user's own scenes belong to no central; a deleted one leaves the database's list.
TEST(RecordUploadFailures, DeletedUserSceneLeavesTheUserScenes)
{
    TBancoDados db{SessionDefaults{5, 0}};
    // A user scene is held in the database's lcenastemp rather than under a central.
    Tcenas *scene = db.addUserScene();
    scene->id = -4;
    ScriptedService service;
    // Answer 4 matches the scene's server id, so the deletion succeeds.
    service.answer = 4;
    EXPECT_EQ(scene->sync(&service), 4);
    EXPECT_EQ(db.lcenastemp.IndexOf(scene), -1);
}

} // namespace
