/*
 * Builds the centrals' commands. Text commands are joined from fixed words and KEY%value parts
 * made by num and channel. Binary messages are appended byte by byte into a QByteArray, and the
 * access-interface messages share the five-byte prefix from accessInterfaceHeader.
 */
#include "lan/CentralCommands.h"

using namespace Qt::StringLiterals;

namespace CentralCommands {

namespace {

QString num(int value)
{
    return QString::number(value);
}

// For canal 1 and valor 75 this gives "CHAN%1 = %75", with blanks around the equals sign.
QString channel(int canal, int valor)
{
    return u"CHAN%"_s + num(canal) + u" = %"_s + num(valor);
}

// The mac is split low byte first, and only its low 16 bits are kept. For mac 300 (0x12C) the
// bytes are 0x14, operation, 0x2C, 0x01, 0x0C.
QByteArray accessInterfaceHeader(quint8 operation, int mac)
{
    QByteArray bytes;
    bytes.append(char(0x14));
    bytes.append(char(operation));
    bytes.append(char(mac & 0xFF));
    bytes.append(char((mac >> 8) & 0xFF));
    bytes.append(char(0x0C));
    return bytes;
}

} // namespace

QByteArray discoveryBroadcast()
{
    return QByteArray("\x0B\x00\xFF", 3);
}

QString getConfigDataTcp()
{
    return u"GET CONFIG DATA TCP"_s;
}

QString exitConfig()
{
    return u"EXITCONFIG"_s;
}

QString idCentral(int indice)
{
    return u"IDCENTRAL: ID%"_s + num(indice);
}

QString saveConfig2Flash()
{
    return u"SAVECONFIG2FLASH"_s;
}

QString deleteOutputConfig()
{
    return u"DELETE OUTPUTCONFIG"_s;
}

QString deleteInputConfig()
{
    return u"DELETE INPUTCONFIG"_s;
}

QString deleteMeasureConfig()
{
    return u"DELETE MEASURECONFIG"_s;
}

QString deleteTaskConfig()
{
    return u"DELETE TASKCONFIG"_s;
}

QString deleteAllCenas()
{
    return u"DELETE ALL CENAS"_s;
}

// Central 1, tipo 3, mac 12, canal 2 and valor 100 give "CENTRAL%1 SEND ID%3 MAC%12 CHAN%2 =
// %100".
QString centralSend(int central, int tipo, int mac, int canal, int valor)
{
    return u"CENTRAL%"_s + num(central) + u" SEND ID%"_s + num(tipo) + u" MAC%"_s + num(mac) +
           u' ' + channel(canal, valor);
}

QString centralSend(int central, int tipo, int mac, int canal, int valor, int canal2, int valor2)
{
    return centralSend(central, tipo, mac, canal, valor) + u' ' + channel(canal2, valor2);
}

// The device type is fixed at ID%4 in the text; key follows as IRCODE%.
QString centralSendIrCode(int central, int mac, int key)
{
    return u"CENTRAL%"_s + num(central) + u" SEND ID%4 MAC%"_s + num(mac) + u" IRCODE%"_s +
           num(key);
}

QString registerDevice()
{
    return u"REGISTER DEVICE"_s;
}

QString registerMvx()
{
    return u"REGISTER MVX"_s;
}

QString mvxMotor(int canal)
{
    return u"MVXMOTOR MAC%"_s + num(canal) + u' ';
}

// The device part is always ID%10 MAC%1; canal alone chooses the motor.
QString mvxTest(int canal, int valor)
{
    return u"MVXTEST ID%10 MAC%1 "_s + channel(canal, valor) + u' ';
}

QString captureIr()
{
    return u"CAPTURE IR"_s;
}

QString deleteAllIr(int mac, int tipo)
{
    return u"DELETE ALL IR MAC%"_s + num(mac) + u" ID%"_s + num(tipo);
}

QString fineTune(int mac, int tipo, int offset1, int offset2)
{
    // offset1 goes to channel 1 and offset2 to channel 2, and the text always ends with SET%0.
    return u"FINE TUNE MAC%"_s + num(mac) + u" ID%"_s + num(tipo) + u' ' + channel(1, offset1) +
           u' ' + channel(2, offset2) + u" SET%0"_s;
}

QString setDimmerRange(int mac, int tipo, int range1, int range2)
{
    return u"SET DIMMER RANGE MAC%"_s + num(mac) + u" ID%"_s + num(tipo) + u' ' +
           channel(1, range1) + u' ' + channel(2, range2);
}

QString setDimmerFade(int speed, int mac, int tipo)
{
    return u"SET DIMMER FADE%"_s + num(speed) + u" MAC%"_s + num(mac) + u" ID%"_s + num(tipo);
}

QByteArray clockMessage(const QDateTime &localTime)
{
    // Qt's Sunday (7) becomes (7+1)%7 = 1 and Saturday (6) becomes 0.
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    // Qt counts Monday as 1 and Sunday as 7; centrals count Saturday as 0.
    const int weekday = (date.dayOfWeek() + 1) % 7;
    // After the three-byte prefix come second, minute, hour, weekday, day and month, then only the
    // low byte of the year, then 0xFF.
    QByteArray bytes;
    bytes.append(char(0x0B));
    bytes.append(char(0x00));
    bytes.append(char(0x03));
    bytes.append(char(time.second()));
    bytes.append(char(time.minute()));
    bytes.append(char(time.hour()));
    bytes.append(char(weekday));
    bytes.append(char(date.day()));
    bytes.append(char(date.month()));
    bytes.append(char(date.year() & 0xFF));
    bytes.append(char(0xFF));
    return bytes;
}

QByteArray accessInterfaceConfig(int mac, int cfg)
{
    QByteArray bytes = accessInterfaceHeader(0x02, mac);
    bytes.append(char(cfg));
    return bytes;
}

QByteArray accessInterfaceClear(int mac)
{
    // Operation 1 with 0xFF in the slot byte and nine zero bytes gives 15 bytes, the same length
    // as a user-code message.
    QByteArray bytes = accessInterfaceHeader(0x01, mac);
    bytes.append(char(0xFF));
    bytes.append(9, '\0');
    return bytes;
}

std::optional<QByteArray> accessInterfaceUserCode(int mac, const QString &senha, int indice)
{
    constexpr int digitBytes = 9;
    // An empty code or one longer than nine characters is refused before any byte is built.
    if (senha.isEmpty() || senha.size() > digitBytes)
        return std::nullopt;
    QByteArray bytes = accessInterfaceHeader(0x01, mac);
    bytes.append(char(indice));
    for (const QChar c : senha) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Each digit is stored as its value, not its character. For example, "123" in slot 2 gives
        // 02 01 02 03 followed by six zero bytes.
        bytes.append(char(c.unicode() - u'0'));
    }
    // Zero padding fills the rest, so every accepted code gives a 15-byte message.
    bytes.append(digitBytes - senha.size(), '\0');
    return bytes;
}

} // namespace CentralCommands
