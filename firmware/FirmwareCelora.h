#pragma once

#include <QString>
#include <QStringList>

class hellowsdlPortType;
class UserInteraction;

// The firmware availability check that discovery runs for every central that answers, and
// the personalisation of a downloaded image for one central.

// The six two-character groups of a MAC text without separators in reverse order:
// "001A2B3C4D5E" gives "5E4D3C2B1A00".
QString inverterMAC(const QString &mac);

// The product code the firmware service files images under: 2 for software type "0",
// 3 for "1", 1 for anything else.
int firmwareSystemCode(const QString &software_type);

// Major and minor number of a firmware version text: the second character, and the
// fourth and fifth ("V1.54" gives 1 and 54). ok is false when one of them is not a
// decimal digit.
struct FirmwareVersion
{
    int major = 0;
    int minor = 0;
    bool ok = false;
};
FirmwareVersion readFirmwareVersion(const QString &versao_firmware);
// What the user is told about a version text that readFirmwareVersion cannot read.
QString invalidFirmwareVersionText(const QString &versao_firmware);

// Rewrites the last two characters of an S-record line with 255 minus the sum of its
// hexadecimal pairs (from the third character) modulo 256; false when a pair is not
// hexadecimal or the line is not made of whole pairs.
bool recomputeSRecordChecksum(QString &line);

// Writes the central's reversed MAC and the value derived from it into the first 21 lines
// of the image and recomputes the checksum of the first line that carries the MAC. On
// success mFirmware is replaced by the prepared copy and true returned; on failure the
// image stays as it was. An image without the MAC after the replacements is refused with
// a message to the user (when ui is given), and so is an image with a line that is not a
// well-formed S-record after the preparation; other faults fail silently. fault, when
// given, receives the reason of a refusal.
bool CreateFirmwareCelora(const QString &mMac, QStringList &mFirmware,
                          UserInteraction *ui = nullptr, QString *fault = nullptr);

// The service's answer for one central: no newer firmware, a prepared image, an image that
// was refused, or a failed call.
struct FirmwareOffer
{
    enum Kind { None, Image, Refused, Failed };
    Kind kind = None;
    QStringList image; // prepared, one S-record per entry
    QString error;     // why the image was refused or the call failed
};

// Asks the firmware service for a newer image than maxVersion.minVersion for the central
// with the reversed MAC text mMac and prepares it. A failed call's message is shown to
// the user when ui is given.
FirmwareOffer askFirmwareOffer(const QString &mMac, int minVersion, int maxVersion, int mProduto,
                               const QString &mUsuario, hellowsdlPortType &Rio,
                               UserInteraction *ui);

// Asks the firmware service for a newer image than the version maxVersion.minVersion.
// An answer longer than 1024 characters is an image: it is split into lines, prepared
// for the central with mMac (the reversed MAC text) and left in firmware_string, and the
// answer is true. A shorter answer, an image that cannot be prepared, or a failed call
// (its message shown to the user) answer false, so nothing unprepared is ever offered.
bool FirmwareCelora(const QString &mMac, int minVersion, int maxVersion, int mProduto,
                    const QString &mIP, const QString &mUsuario, hellowsdlPortType &Rio,
                    QStringList &firmware_string, UserInteraction &ui);
