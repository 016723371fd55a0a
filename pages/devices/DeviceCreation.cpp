/*
 * Creates a device from its generator row (Tgerador) in the account database. This may add an IR
 * blaster record, the device with its loads, and a keypad with its keys or password entries.
 * isDispositivoDisponivel checks the per-central caps on keypads and blasters. findGerador finds
 * the row by tipo and versao. Every created record is marked modificado. The device joins the
 * central's list only after its loads exist, and its keypad is added after that.
 */
#include "pages/devices/DeviceCreation.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"
#include "pages/PageServices.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxKeypads = 16;
constexpr int kMaxIrBlasters = 4;
constexpr int kPasswordKeys = 12;

// running is shared by all loads of one device, so their names are numbered one after another, 1,
// 2, 3 and so on, whatever their channel.
TCargas *newLoad(TBancoDados &db, TDispositivos *device, const Tgerador &row, int &running)
{
    TCargas *load = db.addLoad(device);
    load->dispositivos_id = device->id;
    load->ambientes_id = 0;
    load->icones_id = row.out_icon;
    load->mac = device->mac;
    load->tipo = row.out_tipo;
    load->modificado = true;
    load->nome = STR_CARGA_NOVA + QString::number(running++);
    return load;
}

void createLoads(TBancoDados &db, TDispositivos *device, const Tgerador &row)
{
    int running = 1;
    // One load per channel up to the larger count. For example, out_qtd 4 and mon_qtd 2 give four
    // loads: channels 1–2 with monitoring 1 and channels 3–4 with 0. Every one gets the row's
    // set_acionamento and set_status.
    if (row.rel_mon_out == 1) {
        const int count = std::max(row.out_qtd, row.mon_qtd);
        for (int canal = 1; canal <= count; ++canal) {
            TCargas *load = newLoad(db, device, row, running);
            load->canal = canal;
            load->set_acionamento = row.set_acionamento;
            load->set_status = row.set_status;
            load->set_monitoramento = canal <= row.mon_qtd ? 1 : 0;
        }
        return;
    }
    // Outputs and monitors are separate loads whose channels each start at 1. For example, out_qtd
    // 2 and mon_qtd 2 give channels 1, 2, 1, 2, named 1 to 4.
    for (int canal = 1; canal <= row.out_qtd; ++canal) {
        TCargas *load = newLoad(db, device, row, running);
        load->canal = canal;
        load->set_acionamento = row.set_acionamento;
        load->set_status = row.set_status;
        load->set_monitoramento = 0;
    }
    for (int canal = 1; canal <= row.mon_qtd; ++canal) {
        TCargas *load = newLoad(db, device, row, running);
        load->canal = canal;
        load->set_acionamento = 0;
        load->set_status = 0;
        load->set_monitoramento = row.set_monitoramento;
    }
}

void createKeypad(TBancoDados &db, TCentral &central, const TDispositivos *device,
                  const Tgerador &row)
{
    Tkeypad *keypad = db.addKeypad(&central);
    keypad->id = device->id;
    keypad->user_central_local_id = device->user_central_local_id;
    keypad->icones_id = device->icones_id;
    keypad->nome = device->nome;
    keypad->tipo = device->tipo;
    keypad->versao = device->versao;
    keypad->mac = device->mac;
    keypad->entradas = row.in_qtd;
    keypad->modificado = true;
    // One entry per input, k from 1 to in_qtd. Password entries take the order k. Other keys are
    // numbered 10·k+12, so k=1 gives 22 and k=3 gives 42.
    for (int k = 1; k <= row.in_qtd; ++k) {
        if (row.in_tipo == kPasswordKeys) {
            Tsenhakey *password = db.addKeypadPassword(keypad);
            password->ordem = k;
            password->tipo = kPasswordKeys;
            password->keypad_id = keypad->id;
            password->modificado = true;
        } else {
            Tkeypadkey *key = db.addKeypadKey(keypad);
            key->key = 10 * k + 12;
            key->tipo = row.in_tipo;
            key->keypad_id = keypad->id;
            key->modificado = true;
        }
    }
}

} // namespace

bool isDispositivoDisponivel(const TCentral &central, int tipo)
{
    int keypads = 0;
    int blasters = 0;
    for (const TDispositivos *device : central.ldispositivos) {
        // Devices with a negative id are not counted toward either cap.
        if (device->id < 0)
            continue;
        if (device->tipo == 2)
            ++keypads;
        else if (device->tipo == 4)
            ++blasters;
    }
    // For example, 16 counted devices of tipo 2 make tipo 2 unavailable. Any tipo other than 2 or
    // 4 is always available.
    if (tipo == 2)
        return keypads < kMaxKeypads;
    if (tipo == 4)
        return blasters < kMaxIrBlasters;
    return true;
}

const Tgerador *findGerador(const TBancoDados &db, int tipo, const QString &versao)
{
    // The first row with both tipo and versao equal wins. With no match, the result is nullptr.
    for (const Tgerador *row : db.lgeradores) {
        if (row->tipo == tipo && row->versao == versao)
            return row;
    }
    return nullptr;
}

TDispositivos *createDevice(TBancoDados &db, TCentral &central, const Tgerador &row, int mac,
                            int linkId, const QString &software_type)
{
    // The blaster record depends on row.tipo and out_qtd, while the load check below uses the
    // device's tipo, which comes from row.device.
    if (row.tipo == 4 && row.out_qtd > 0) {
        Tiavs *blaster = db.addIrBlaster(&central);
        blaster->user_central_local_id = linkId;
        blaster->mac = mac;
        blaster->modelo = row.device;
        blaster->nome = getNome(row.nome, software_type);
        blaster->modificado = true;
    }

    // The device joins the central's list only once its loads exist.
    TDispositivos *device = db.create<TDispositivos>();
    device->user_central_local_id = linkId;
    device->icones_id = row.icones_id;
    device->nome = getNome(row.nome, software_type);
    device->tipo = row.device;
    device->versao = row.versao;
    device->mac = mac;
    device->central_pai = &central;
    device->modificado = true;
    // A device whose tipo is 4 gets no loads.
    if (device->tipo != 4)
        createLoads(db, device, row);
    central.ldispositivos.Add(device);

    // The keypad copies the device's id, name, type, version and MAC, so it is built from the
    // device just created.
    if (row.in_qtd > 0)
        createKeypad(db, central, device, row);
    return device;
}
