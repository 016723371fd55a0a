#pragma once

#include "lan/transfer/TransferMessage.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class TCentral;
class TDispositivos;
class Tcenas;

// Turns the records of one central into the commands that write them into the central,
// each with the pause that follows it. The functions read records only; the two noted
// below also leave the records changed as the transfer always has (sorted keypad lists,
// remembered scene loads). Records are read on the thread that owns the account database.
namespace TransferEncoding {

// Pause after each record of a table.
inline constexpr int kRecordWait = 200;
// Longest action text of one scene command before " END".
inline constexpr int kMaxSceneText = 635;
// Longest pause written into a scene as one delay.
inline constexpr int kMaxScenePause = 8000;

// "CONFIG OUTPUT" of every device with outputs; type 10 devices announce
// limit_channel_mvx channels.
QList<TransferMessage> send_output(const TCentral &central, int limit_channel_mvx);
// The same for one device; nothing for a device that gets no output configuration.
QList<TransferMessage> send_outputIndividual(const TDispositivos *device, int limit_channel_mvx);
// "CONFIG MEASURE" of every device with measured loads.
QList<TransferMessage> send_monitoramento(const TCentral &central);
// "CONFIG VEXFINDER" of every finder, by UDP.
QList<TransferMessage> send_ecogrid(const TCentral &central);
// Configuration, clearing and user codes of every access interface, by UDP; the pauses
// run on the main thread.
QList<TransferMessage> send_interface_acesso(const TCentral &central);
// The clock message, its time left to the sender (stamped), then "CONFIG TASK" of every
// scheduled scene.
QList<TransferMessage> send_task_cenas(const TCentral &central);
// The message as it goes out at `now`: a clock message gets the bytes of that local time;
// any other message is returned as it is.
TransferMessage stamped(const TransferMessage &message, const QDateTime &now);
// "CONFIG INPUT" of every keypad.
QList<TransferMessage> send_input(const TCentral &central);
// "INPUT CENAS" of every keypad with at least one key bound to a known scene. Leaves
// each keypad's keys sorted by key and its user codes sorted by their order.
QList<TransferMessage> send_input_cenas(TCentral &central);
// One "CENA" command per scene with at least one action. Remembers in each load action
// the load it found.
QList<TransferMessage> send_cenas(TCentral &central);
// The command text of one scene, or nothing when the scene has no action to send.
std::optional<QString> cenaCommand(TCentral &central, Tcenas &cena);
// The load types of the central's devices, by UDP, sent before the central is asked to
// connect; nothing for a central without an address.
QList<TransferMessage> send_tipo_carga(const TCentral &central);

} // namespace TransferEncoding
