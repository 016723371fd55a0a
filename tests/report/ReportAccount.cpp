/*
 * Builds the fixed account the report tests print from. make() fills a new TBancoDados through its
 * add methods, and the helpers above it set the fields each record needs. They copy the MAC, type
 * and name from a device onto its loads and keypads, so the report can pair them. Some records
 * point at ids that do not exist or carry a negative id, so the report must cope with them. The
 * values that must stay out of the report come from the header's constants.
 */
#include "tests/report/ReportAccount.h"

#include "model/EstruturaDeDados.h"

using namespace Qt::StringLiterals;

namespace ReportAccount {

namespace {

TDispositivos *device(TBancoDados &db, TCentral *central, int id, int tipo, int mac,
                      const QString &nome, int icon)
{
    // Adds a device under the central with version "1"; icon is an icon id from the catalogue
    // built in make().
    TDispositivos *d = db.addDevice(central);
    d->id = id;
    d->tipo = tipo;
    d->versao = u"1"_s;
    d->mac = mac;
    d->nome = nome;
    d->icones_id = icon;
    return d;
}

TCargas *load(TBancoDados &db, TDispositivos *device, int id, int canal, int tipo,
              const QString &nome)
{
    // Loads take their device's MAC and start at offset 254 unless the caller changes it.
    TCargas *l = db.addLoad(device);
    l->id = id;
    l->canal = canal;
    l->tipo = tipo;
    l->nome = nome;
    l->mac = device->mac;
    l->offset = 254;
    return l;
}

Tcenascargasblocos *step(TBancoDados &db, Tcenas *scene, int blocos, int target, int valor)
{
    Tcenascargasblocos *b = db.addSceneStep(scene);
    // The step id is 1000 plus the scene's step count once this step is added.
    b->id = 1000 + scene->lcenascargasblocos.Count();
    b->blocos_id = blocos;
    b->carga_ou_canal_id = target;
    b->valor = valor;
    return b;
}

Tkeypad *keypad(TBancoDados &db, TCentral *central, const TDispositivos *device, int id)
{
    // A keypad record copies type, MAC and name from the device it stands for.
    Tkeypad *k = db.addKeypad(central);
    k->id = id;
    k->tipo = device->tipo;
    k->mac = device->mac;
    k->nome = device->nome;
    return k;
}

} // namespace

std::unique_ptr<TBancoDados> make()
{
    auto db = std::make_unique<TBancoDados>();
    Tusuario *user = db->addUser();
    user->id = 5;
    user->nome = u"instalador"_s;
    user->senha = accountPassword;

    // Icon ids 3, 4, 5, 10 and 11 are the ones the devices below refer to.
    for (const auto &[id, file] : {std::pair{3, u"icon_plug.png"_s},
                                   {4, u"icon_keypad_dimmer.png"_s},
                                   {5, u"icon_ir_blaster.png"_s},
                                   {10, u"icon_radio_motor.png"_s},
                                   {11, u"icon_access.png"_s}}) {
        Ticone *icon = db->addIcon();
        icon->id = id;
        icon->arquivo = file;
    }
    // Device types for the types the devices use, except type 1 of the deleted device; the PDF
    // test expects type 10's name in the report.
    for (const auto &[tipo, nome] : {std::pair{2, u"Keypad Dimmer"_s},
                                     {4, u"IR Blaster"_s},
                                     {10, u"MVX Orvin"_s},
                                     {12, u"Access Interface"_s}}) {
        Tgerador *type = db->addDeviceType();
        type->tipo = tipo;
        type->versao = u"1"_s;
        type->nome = nome;
    }

    TCentral *central = db->addCentral();
    central->id = 1;
    // The name holds markup characters, which the PDF test expects printed as they are.
    central->nome = u"Casa <Teste> & Cia"_s;
    central->mac = u"00-11-22-33-44-55"_s;
    central->versao_firmware = u"V3.10"_s;
    central->ordem = 2;
    central->IP = u"10.87.60.10"_s;

    TDispositivos *radio = device(*db, central, 1, 10, 1, u"Transmissor RF"_s, 10);
    TCargas *curtain = load(*db, radio, 1, 1, 10, u"Cortina Office"_s);
    load(*db, radio, 2, 2, 10, u"Luz Fiesta"_s)->tipo_equipamento_mvx = 33;

    TDispositivos *dimmer = device(*db, central, 2, 2, 11, u"Keypad Sala"_s, 4);
    TCargas *spot = load(*db, dimmer, 3, 1, 2, u"Spot Sala"_s);
    // Offset 20 and range 200 match the dimmer profile the PDF test passes in its options.
    spot->offset = 20;
    spot->range = 200;
    spot->dimming_speed = 2;
    load(*db, dimmer, 4, 2, 1, u"Pendente Copa"_s);

    TDispositivos *access = device(*db, central, 3, 12, 13, u"Acesso Portão"_s, 11);
    TDispositivos *blasterDevice = device(*db, central, 4, 4, 2, u"IR Blaster Sala"_s, 5);
    // A negative id; the PDF test requires this device's name to stay out of the report.
    device(*db, central, -7, 1, 20, u"Dispositivo Apagado"_s, 3);

    Tiavs *blaster = db->addIrBlaster(central);
    blaster->id = 1;
    // The blaster record takes its MAC and name from the IR blaster device.
    blaster->mac = blasterDevice->mac;
    blaster->modelo = 4;
    blaster->nome = blasterDevice->nome;
    Tiavscanais *tv = db->addIrChannel(blaster);
    tv->id = 1;
    tv->nome = u"TV Quarto"_s;
    Tiavscanais *sound = db->addIrChannel(blaster);
    sound->id = 2;
    sound->nome = u"Som Varanda"_s;
    // Two codes on the TV remote and one on the sound remote, all with the same code text.
    for (const auto &[channel, id, nome] :
         {std::tuple{tv, 1, u"Power"_s}, {tv, 2, u"Mute"_s}, {sound, 3, u"Play"_s}}) {
        Tiavsirs *code = db->addIrCode(channel);
        code->id = id;
        code->nome = nome;
        code->key = id;
        code->codigo = u"0000 006D 0022 0002"_s;
    }

    Tcenas *cinema = db->addScene(central);
    cinema->id = 10;
    cinema->key = 1;
    cinema->nome = u"Cinema"_s;
    step(*db, cinema, 2, spot->id, 30);
    step(*db, cinema, 101, 0, 1500);
    step(*db, cinema, 4, sound->id, 2); // Mute sits on the other remote of the blaster
    step(*db, cinema, 10, curtain->id, 251);
    step(*db, cinema, 1, 999, 100); // a load that is gone
    Tcenas *morning = db->addScene(central);
    morning->id = 11;
    morning->key = 2;
    morning->nome = u"Manhã"_s;
    // A scheduled scene at 07:05, which the report prints as its time.
    morning->agendamento = 1;
    morning->hora = 7;
    morning->minuto = 5;
    morning->semana = 62;
    step(*db, morning, 10, curtain->id, 250);

    // A scene of the user rather than of the central; a keypad key with funcao 500 points at it.
    Tcenas *night = db->addUserScene();
    night->id = 500;
    night->key = 7;
    night->nome = u"Boa noite"_s;

    Tkeypad *keys = keypad(*db, central, dimmer, 2);
    // Key functions point at the user scene, the scene with id 10, 0 and the missing id 999.
    for (const auto &[key, funcao] : {std::pair{32, 500}, {22, 10}, {42, 0}, {52, 999}}) {
        Tkeypadkey *k = db->addKeypadKey(keys);
        k->key = key;
        k->funcao = funcao;
    }
    Tkeypad *codes = keypad(*db, central, access, 3);
    int ordem = 0;
    for (const QString &code : userCodes) {
        Tsenhakey *s = db->addKeypadPassword(codes);
        s->senha = code;
        s->usuario = codeOwner;
        // Each code gets a rising ordem from 1 and the same owner.
        s->ordem = ++ordem;
        s->funcao = 10;
    }

    TCameraJSONRecognized *camera = db->addCamera(central);
    camera->id = 1;
    camera->NomeApresentacao = u"Câmera Garagem"_s;
    camera->NetWorkNetCommon.HostIP = u"192.168.5.20"_s;
    camera->NetWorkNetCommon.mac = u"AA:BB:CC:DD:EE:01"_s;
    camera->NetWorkNetCommon.TCPPort = 554;
    camera->User = cameraUser;
    camera->Password = cameraPassword;
    camera->Channel = 1;
    // MountURL builds the stream address from the camera's fields, login included, which is why
    // the PDF test treats "rtsp:" as a secret.
    camera->MountURL();
    return db;
}

} // namespace ReportAccount
