#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The commands the program sends to a central: text commands and fixed-size binary
// messages. A parameter is written KEY%value with the value as a plain decimal number.
// Trailing blanks are part of some commands and must not be dropped.
namespace CentralCommands {

// 0B 00 FF: every central on the LAN answers with its MAC, name and firmware version.
QByteArray discoveryBroadcast();

QString getConfigDataTcp();
QString exitConfig();
QString idCentral(int indice);
QString saveConfig2Flash();

QString deleteOutputConfig();
QString deleteInputConfig();
QString deleteMeasureConfig();
QString deleteTaskConfig();
QString deleteAllCenas();

// An immediate action on one or two channels of a device.
QString centralSend(int central, int tipo, int mac, int canal, int valor);
QString centralSend(int central, int tipo, int mac, int canal, int valor, int canal2, int valor2);
// Makes an IR blaster play the code stored under key.
QString centralSendIrCode(int central, int mac, int key);

QString registerDevice();
QString registerMvx();
// Pairs or unpairs a radio motor on its radio channel.
QString mvxMotor(int canal);
// Moves a radio motor: 250 up, 251 down, 252 stop.
QString mvxTest(int canal, int valor);

QString captureIr();
QString deleteAllIr(int mac, int tipo);

QString fineTune(int mac, int tipo, int offset1, int offset2);
QString setDimmerRange(int mac, int tipo, int range1, int range2);
QString setDimmerFade(int speed, int mac, int tipo);

// The 11-byte clock message for the given local time (weekday 0 = Saturday).
QByteArray clockMessage(const QDateTime &localTime);

// Access interface at device address mac: configuration byte, clearing of the user codes,
// and one user code in slot indice. A code that is not 1 to 9 decimal digits cannot be
// written into the 9 digit bytes and gives no message.
QByteArray accessInterfaceConfig(int mac, int cfg);
QByteArray accessInterfaceClear(int mac);
std::optional<QByteArray> accessInterfaceUserCode(int mac, const QString &senha, int indice);

} // namespace CentralCommands
