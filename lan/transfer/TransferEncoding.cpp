/*
 * Builds, from one central's records, the message lists that write its outputs, measures, finder
 * settings, access interfaces, schedules, keypads and scenes into it, each message carrying the
 * pause to keep after it. Private helpers look up loads, blasters, IR keys and scenes by id and
 * shape the texts, and a public function returns an empty list when nothing qualifies.
 * send_input_cenas sorts keypad lists in place and cenaCommand stores found loads in scene blocks,
 * so both take a non-const central. Scene commands are capped at kMaxSceneText, and their ordering
 * delay is split into pieces of kMaxScenePause.
 */
#include "lan/transfer/TransferEncoding.h"

#include "lan/CentralCommands.h"
#include "model/EstruturaDeDados.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace TransferEncoding {

namespace {

// Type codes compared against the records' tipo and blocos_id fields; kIrBlaster and kIrBlock hold
// the same value but are read from different fields.
constexpr int kIrBlaster = 4;
constexpr int kFinder = 9;
constexpr int kRadioTransmitter = 10;
constexpr int kAccessInterface = 12;
constexpr int kPauseBlock = 101;
constexpr int kIrBlock = 4;
// The address reserved for the central itself; no device there gets outputs.
constexpr int kReservedAddress = 2;

constexpr int kAccessConfigWait = 1500;
constexpr int kAccessClearWait = 2000;
constexpr int kUserCodeWait = 1200;
constexpr int kClockWait = 1000;
constexpr int kLoadTypeWait = 500;

QString num(int value)
{
    return QString::number(value);
}

std::optional<TransferMessage> outputConfig(const TDispositivos &device, int limit_channel_mvx)
{
    // Counts the loads with set_acionamento 1. A device with none gets nothing unless it is of
    // type kIrBlaster or kRadioTransmitter, whose count is then fixed whatever the loads say: 1
    // for kIrBlaster, limit_channel_mvx for kRadioTransmitter. For example, a type 10 device with
    // 3 such loads and a limit of 16 announces QTDCHAN%16.
    int n = 0;
    for (const TCargas *load : device.lcargas) {
        if (load->set_acionamento == 1)
            ++n;
    }
    if (n == 0 && device.tipo != kIrBlaster && device.tipo != kRadioTransmitter)
        return std::nullopt;
    if (device.tipo == kIrBlaster)
        n = 1;
    else if (device.tipo == kRadioTransmitter)
        n = limit_channel_mvx;
    // This is checked after the count, so a device at the reserved address gets nothing even when
    // it has switched loads.
    if (device.mac == kReservedAddress)
        return std::nullopt;
    return TransferMessage::tcp(u"CONFIG OUTPUT: MAC%"_s + num(device.mac) + u" ID%"_s +
                                    num(device.tipo) + u" QTDCHAN%"_s + num(n),
                                kRecordWait);
}

const Tcenas *sceneById(const TabelaCenas &scenes, int id)
{
    const int i = scenes.getIndexById(id);
    return i < 0 ? nullptr : scenes[i];
}

// Puts a table in a new order by refilling it, the records themselves untouched.
template <class Table, class Less>
void sortInPlace(Table &table, Less less)
{
    // The pointers are copied, sorted stably so that equal keys keep their order, and put back in
    // that order.
    std::vector<typename Table::value_type> rows(table.begin(), table.end());
    std::stable_sort(rows.begin(), rows.end(), less);
    table.Clear();
    for (auto *row : rows)
        table.Add(row);
}

// The keypad button of a key number: keys 12, 22, 32... are buttons 0, 1, 2...
int buttonOfKey(int key)
{
    // For example, key 22 gives 20 / 10.0 − 1 = 1; key 17 gives 0.5, truncated to 0; key 2 gives
    // −1.
    return static_cast<int>(std::trunc((key - 2) / 10.0 - 1));
}

// 1-based place of the central among the account's centrals sorted by `ordem`.
int positionByOrder(const TCentral &central)
{
    // A central without an account, or whose mac matches none of the account's centrals, counts as
    // first.
    if (!central.bancodados_pai)
        return 1;
    std::vector<const TCentral *> all(central.bancodados_pai->lcentrais.begin(),
                                      central.bancodados_pai->lcentrais.end());
    // Sorts a copy stably, so centrals with equal ordem keep their list order; the central is then
    // found by mac, not by pointer.
    std::stable_sort(all.begin(), all.end(),
                     [](const TCentral *a, const TCentral *b) { return a->ordem < b->ordem; });
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->mac == central.mac)
            return int(i) + 1;
    }
    return 1;
}

TCargas *findLoad(const TCentral &central, int id)
{
    for (const TDispositivos *device : central.ldispositivos) {
        const int i = device->lcargas.getIndexById(id);
        if (i >= 0)
            return device->lcargas[i];
    }
    return nullptr;
}

const Tiavs *findBlasterOfChannel(const TCentral &central, int channelId)
{
    for (const Tiavs *blaster : central.liavs) {
        if (blaster->liavscanais.getIndexById(channelId) >= 0)
            return blaster;
    }
    return nullptr;
}

int irKey(const Tiavs &blaster, int codeId)
{
    // Returns 0 when no channel of the blaster holds the code, and that 0 is still written as the
    // IR code.
    for (const Tiavscanais *channel : blaster.liavscanais) {
        const int i = channel->liavsirs.getIndexById(codeId);
        if (i >= 0)
            return channel->liavsirs[i]->key;
    }
    return 0;
}

// Cuts a scene command that is too long after its last complete action: before the
// blank that precedes the last comma within the limit.
QString cutToLastAction(const QString &command)
{
    if (command.size() <= kMaxSceneText)
        return command;
    // For example, a 700-character command keeps its first 635 characters. If the last comma there
    // is at 600 with a blank at 599, the first 599 characters remain, dropping the ' ,' and the
    // partial action after it. With no comma, the 635-character head is kept as it is.
    const QString head = command.left(kMaxSceneText);
    const qsizetype comma = head.lastIndexOf(u',');
    if (comma < 0)
        return head;
    const qsizetype end = (comma > 0 && head.at(comma - 1) == u' ') ? comma - 1 : comma;
    return head.left(end);
}

QString loadTypeChannel(int channel, int tipo)
{
    // Only load types 1 and 2 give a channel text; any other type gives an empty string.
    if (tipo == 1)
        return u" CHAN%"_s + num(channel) + u" = %251"_s;
    if (tipo == 2)
        return u" CHAN%"_s + num(channel) + u" = %0"_s;
    return {};
}

} // namespace

QList<TransferMessage> send_output(const TCentral &central, int limit_channel_mvx)
{
    QList<TransferMessage> out;
    for (const TDispositivos *device : central.ldispositivos) {
        if (auto message = outputConfig(*device, limit_channel_mvx))
            out.append(*message);
    }
    return out;
}

QList<TransferMessage> send_outputIndividual(const TDispositivos *device, int limit_channel_mvx)
{
    // With no registered device the list is empty, so the single-device path sends nothing between
    // its ID command and the release.
    if (!device)
        return {};
    if (auto message = outputConfig(*device, limit_channel_mvx))
        return {*message};
    return {};
}

QList<TransferMessage> send_monitoramento(const TCentral &central)
{
    QList<TransferMessage> out;
    for (const TDispositivos *device : central.ldispositivos) {
        // QTDCHAN is the number of loads with set_monitoramento 1; a device with none is skipped.
        const auto n = std::count_if(device->lcargas.begin(), device->lcargas.end(),
                                     [](const TCargas *l) { return l->set_monitoramento == 1; });
        if (n == 0)
            continue;
        out.append(TransferMessage::tcp(u"CONFIG MEASURE: MAC%"_s + num(device->mac) + u" ID%"_s +
                                            num(device->tipo) + u" QTDCHAN%"_s + num(int(n)) +
                                            u" "_s,
                                        kRecordWait));
    }
    return out;
}

QList<TransferMessage> send_ecogrid(const TCentral &central)
{
    QList<TransferMessage> out;
    for (const TDispositivos *device : central.ldispositivos) {
        if (device->tipo != kFinder)
            continue;
        QString text =
            u"CONFIG VEXFINDER: ID%"_s + num(device->tipo) + u" MAC%"_s + num(device->mac) + u" "_s;
        // Adds one flag per load, in list order: %1 for a load of type kFinder, %0 otherwise. For
        // example, loads of types 9, 1 and 9 add '%1 %0 %1 '.
        for (const TCargas *load : device->lcargas)
            text += load->tipo == kFinder ? u"%1 "_s : u"%0 "_s;
        out.append(TransferMessage::udp(text, kRecordWait));
    }
    return out;
}

QList<TransferMessage> send_interface_acesso(const TCentral &central)
{
    QList<TransferMessage> out;
    auto onUi = [&out](TransferMessage message) {
        // Every access-interface message is marked to pause on the database's thread; sendAll then
        // runs its send and pause in one hand-off.
        message.waitOnUiThread = true;
        out.append(message);
    };
    for (const Tkeypad *keypad : central.lkeypads) {
        if (keypad->tipo != kAccessInterface)
            continue;
        onUi(TransferMessage::datagram(CentralCommands::accessInterfaceConfig(keypad->mac, 0),
                                       kAccessConfigWait));
        onUi(TransferMessage::datagram(CentralCommands::accessInterfaceClear(keypad->mac),
                                       kAccessClearWait));
        for (const Tsenhakey *code : keypad->lsenhakeys) {
            // Codes of five characters or fewer are skipped; the code's ordem is passed less one,
            // so ordem 1 goes as 0.
            if (code->senha.size() <= 5)
                continue;
            // A code that does not fit the message's digits cannot be written and is
            // left out together with its pause.
            if (auto bytes = CentralCommands::accessInterfaceUserCode(keypad->mac, code->senha,
                                                                      code->ordem - 1))
                onUi(TransferMessage::datagram(*bytes, kUserCodeWait));
        }
    }
    return out;
}

QList<TransferMessage> send_task_cenas(const TCentral &central)
{
    // The clock message goes first even when no scene is scheduled; stamped() fills in its bytes
    // when it is sent.
    QList<TransferMessage> out{TransferMessage::clock(kClockWait)};
    for (const Tcenas *scene : central.lcenas) {
        if (scene->agendamento != 1)
            continue;
        out.append(TransferMessage::tcp(u"CONFIG TASK: TH%"_s + num(scene->hora) + u" TM%"_s +
                                            num(scene->minuto) + u" RD%"_s + num(scene->semana) +
                                            u" SCN%"_s + num(scene->key),
                                        kRecordWait));
    }
    return out;
}

TransferMessage stamped(const TransferMessage &message, const QDateTime &now)
{
    if (!message.isClock)
        return message;
    TransferMessage out = message;
    out.binary = CentralCommands::clockMessage(now);
    return out;
}

QList<TransferMessage> send_input(const TCentral &central)
{
    QList<TransferMessage> out;
    for (const Tkeypad *keypad : central.lkeypads) {
        // Access interfaces announce their user-code count and other keypads their key count; a
        // keypad with none still gets QTDCHAN%0.
        const int n = keypad->tipo == kAccessInterface ? keypad->lsenhakeys.Count()
                                                       : keypad->lkeypadkeys.Count();
        out.append(TransferMessage::tcp(u"CONFIG INPUT: MAC%"_s + num(keypad->mac) + u" ID%"_s +
                                            num(keypad->tipo) + u" QTDCHAN%"_s + num(n),
                                        kRecordWait));
    }
    return out;
}

QList<TransferMessage> send_input_cenas(TCentral &central)
{
    // Keys may point to scenes in the account's temporary table; a central without an account has
    // no such table to search.
    const TabelaCenas *temporary =
        central.bancodados_pai ? &central.bancodados_pai->lcenastemp : nullptr;
    QList<TransferMessage> out;
    for (Tkeypad *keypad : central.lkeypads) {
        QString pairs;
        if (keypad->tipo == kAccessInterface) {
            // Sorted in the records, so the pairs go out by ordem, and BTN carries ordem itself
            // rather than a computed button.
            sortInPlace(keypad->lsenhakeys,
                        [](const Tsenhakey *a, const Tsenhakey *b) { return a->ordem < b->ordem; });
            for (const Tsenhakey *code : keypad->lsenhakeys) {
                if (const Tcenas *scene = sceneById(central.lcenas, code->funcao))
                    pairs += u" BTN%"_s + num(code->ordem) + u" SCN%"_s + num(scene->key);
            }
        } else {
            sortInPlace(keypad->lkeypadkeys,
                        [](const Tkeypadkey *a, const Tkeypadkey *b) { return a->key < b->key; });
            for (const Tkeypadkey *key : keypad->lkeypadkeys) {
                const Tcenas *scene = sceneById(central.lcenas, key->funcao);
                // The temporary table is searched only for a non-zero funcao that is missing from
                // the central's scenes.
                if (!scene && key->funcao != 0 && temporary)
                    scene = sceneById(*temporary, key->funcao);
                if (scene)
                    pairs += u" BTN%"_s + num(buttonOfKey(key->key)) + u" SCN%"_s + num(scene->key);
            }
        }
        if (!pairs.isEmpty())
            out.append(TransferMessage::tcp(u"INPUT CENAS: MAC%"_s + num(keypad->mac) + pairs,
                                            kRecordWait));
    }
    return out;
}

std::optional<QString> cenaCommand(TCentral &central, Tcenas &cena)
{
    QString actions;
    QString separator;
    int executionTime = 0;
    bool sendable = false;
    const QString next = u" ,"_s;

    // Each block adds one action and its estimated run time: a pause adds its own value, an IR
    // send 500 ms, and a load send 500 ms, or 1000 ms for kRadioTransmitter. The first action gets
    // no separator and every later one gets ' ,'.
    for (Tcenascargasblocos *block : cena.lcenascargasblocos) {
        if (block->blocos_id == kPauseBlock) {
            actions += separator + u" DELAY_MS%"_s + num(block->valor);
            separator = next;
            executionTime += block->valor;
        } else if (block->blocos_id == kIrBlock) {
            const Tiavs *blaster = findBlasterOfChannel(central, block->carga_ou_canal_id);
            // An IR block whose channel no blaster holds is dropped along with its time.
            if (!blaster)
                continue;
            actions += separator + u" SEND ID%"_s + num(blaster->modelo) + u" MAC%"_s +
                       num(blaster->mac) + u" IRCODE%"_s + num(irKey(*blaster, block->valor));
            separator = next;
            executionTime += 500;
            sendable = true;
        } else {
            // A block remembers its load; anything else remembered there is not one.
            TCargas *load = dynamic_cast<TCargas *>(block->carga_ou_canal_pai);
            if (!load) {
                load = findLoad(central, block->carga_ou_canal_id);
                // A load found by id is stored in the block, so later builds skip the search.
                if (load)
                    block->carga_ou_canal_pai = load;
            }
            if (!load || !load->dispositivo_pai)
                continue;
            const TDispositivos &device = *load->dispositivo_pai;
            actions += separator + u" SEND ID%"_s + num(device.tipo) + u" MAC%"_s +
                       num(device.mac) + u" CHAN%"_s + num(load->canal) + u" = %"_s +
                       num(block->valor);
            separator = next;
            executionTime += device.tipo == kRadioTransmitter ? 1000 : 500;
            sendable = true;
        }
    }

    // Centrals later in the order wait for the earlier ones to play the same scene.
    QString pauses;
    if (central.ordem > 1) {
        // The wait is the scene's run time times the central's place by ordem, split into pieces
        // of at most 8000 ms. For example, 5000 ms at place 3 gives 15000 ms, and (15000 + 7999) /
        // 8000 = 2 delays, 8000 then 7000. A run time of 0 adds no delay.
        int remaining = executionTime * positionByOrder(central);
        separator.clear();
        const int repeats = (remaining + kMaxScenePause - 1) / kMaxScenePause;
        for (int i = 0; i < repeats; ++i) {
            const int pause = std::min(remaining, kMaxScenePause);
            pauses += separator + u" DELAY_MS%"_s + num(pause) + u" ,"_s;
            remaining -= pause;
            separator = next;
        }
    }

    // This is checked after the pauses are built, so a scene with only delays returns nothing.
    if (!sendable)
        return std::nullopt;
    // The length limit covers the head, pauses and actions together; ' END' is added after the
    // cut, for at most 639 characters.
    return cutToLastAction(u"CENA%"_s + num(cena.key) + pauses + actions) + u" END"_s;
}

QList<TransferMessage> send_cenas(TCentral &central)
{
    QList<TransferMessage> out;
    for (Tcenas *scene : central.lcenas) {
        if (auto command = cenaCommand(central, *scene))
            out.append(TransferMessage::tcp(*command, kRecordWait));
    }
    return out;
}

QList<TransferMessage> send_tipo_carga(const TCentral &central)
{
    if (central.IP.isEmpty())
        return {};
    QList<TransferMessage> out;
    for (const TDispositivos *device : central.ldispositivos) {
        if (device->lcargas.isEmpty())
            continue;
        // Channel 1 comes from the first load's type, and channel 2 only for a device with exactly
        // two loads; a third or later load is never sent.
        const QString first = loadTypeChannel(1, device->lcargas[0]->tipo);
        // Without the first channel there is no command head to append the second to.
        if (first.isEmpty())
            continue;
        QString text = u"CENTRAL%"_s + num(central.indice) + u" SEND ID%"_s + num(device->tipo) +
                       u" MAC%"_s + num(device->mac) + first;
        if (device->lcargas.Count() == 2)
            text += loadTypeChannel(2, device->lcargas[1]->tipo);
        out.append(TransferMessage::udp(text, kLoadTypeWait));
    }
    return out;
}

} // namespace TransferEncoding
