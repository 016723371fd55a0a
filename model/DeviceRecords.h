#pragma once

#include "model/TIdObject.h"
#include "model/Tabelas.h"
#include "model/TileRef.h"

#include <QString>

// One device attached to a central (plug, keypad dimmer, IR blaster, radio-motor
// transmitter, ...).
class TDispositivos : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int user_central_local_id = 0;
    int icones_id = 0;
    QString nome;
    int tipo = 0;
    QString versao;
    int mac = 0;
    int reconhecido = 0;
    int monitoramento = 0;
    int animado = 0;
    TabelaCargas lcargas;
    TabelaCargasMonitor lcargasMonitoramento;
    TCentral *central_pai = nullptr;
    TileRef carousel_item;
};

// A keypad. It is held twice: as a TDispositivos in the central's `ldispositivos` and as
// a Tkeypad with the same `mac` in `lkeypads`.
class Tkeypad : public TDispositivos
{
public:
    int sync(SyncService *rio) override;
    int entradas = 0;
    TabelaKeypadKeys lkeypadkeys;
    TabelaSenhaKeys lsenhakeys; // only keypads of tipo 12 have passwords
};

// One load (output channel) of a device; also a radio motor.
class TCargas : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int dispositivos_id = 0;
    int ambientes_id = 0;
    int icones_id = 0;
    int mac = 0;
    int canal = 0;
    int tipo = 0;
    QString nome;
    int status = 0;
    QString propriedades;
    int editavel = 0;
    int animado = 0;
    TDispositivos *dispositivo_pai = nullptr;
    TileRef carousel_item;
    int set_acionamento = 0;
    int set_monitoramento = 0;
    int set_status = 0;
    int offset = 0;
    int range = 0;
    int dimming_speed = -1; // -1: no speed chosen
    int tipo_equipamento_mvx = 0;
    int ambiente_id_temp = 0;
};

// One monitoring channel of a device.
class TcargasMonitoramento : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int dispositivos_id = 0;
    int ambientes_id = 0;
    int icones_id = 0;
    int mac = 0;
    int canal = 0;
    int tipo = 0;
    QString nome;
    int status = 0;
    QString propriedades;
    int editavel = 0;
    int animado = 0;
    TDispositivos *dispositivo_pai = nullptr;
    TileRef carousel_item;
    int ambiente_id_temp = 0;
};

// The function of one keypad key.
class Tkeypadkey : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int keypad_id = 0;
    int key = 0;
    int tipo = 0;
    int funcao = 0;
    int subfuncao = 0;
    Tkeypad *keypad_pai = nullptr;
    TileRef carousel_item;
};

// One access password of a keypad of tipo 12.
class Tsenhakey : public TIdObject
{
public:
    int sync(SyncService *rio) override;
    int keypad_id = 0;
    int tipo = 0;
    int funcao = 0; // the scene the password triggers
    int subfuncao = 0;
    Tkeypad *keypad_pai = nullptr;
    int tamanho = 0;
    QString senha;
    QString usuario;
    int ordem = 0;
    TileRef carousel_item;
};
