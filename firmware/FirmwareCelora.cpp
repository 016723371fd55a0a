/*
 * Prepares a firmware image from the firmware service for one central and decides what to offer
 * it. askFirmwareOffer calls the service; an answer longer than kMinimumImageLength is split into
 * lines and passed to CreateFirmwareCelora, which writes the MAC and a value derived from it into
 * a copy of the first lines, recomputes the checksum of the MAC line and runs checkFirmwareImage
 * over the whole copy. FirmwareCelora turns the offer into true only for a prepared image. Small
 * helpers reverse a MAC text, map the software type to a product code and read a version text.
 */
#include "firmware/FirmwareCelora.h"

#include "firmware/FirmwareImage.h"

#include "app/FuncoesKivo.h"
#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/WebServiceError.h"
#include "cloud/hellowsdlPortType.h"

using namespace Qt::StringLiterals;

namespace {

// Only these leading lines get the placeholders replaced; an image with fewer lines is refused
// before anything is changed.
constexpr int kPreparedLines = 21;
// Answers of this length or shorter leave the offer at None, meaning no newer firmware.
constexpr int kMinimumImageLength = 1024;

} // namespace

bool recomputeSRecordChecksum(QString &line)
{
    // A record is two type characters, hexadecimal pairs and a checksum pair.
    if (line.size() < 4 || line.size() % 2 != 0)
        return false;
    // Example: "S1030000FC" has 10 characters, so the checksum starts at 8 and the pairs 03, 00,
    // 00 sum to 3.
    const int checksumAt = line.size() - 2;
    int sum = 0;
    // Starting at 2 skips the "S" and the type digit; the byte count and address pairs count
    // toward the sum.
    for (int i = 2; i < checksumAt; i += 2) {
        bool ok = false;
        const int value = QStringView(line).mid(i, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        sum += value;
    }
    // For the example, 255 - 3 = 252, written as "FC".
    const int checksum = 255 - (sum % 256);
    // Upper-case and zero-padded to two characters, so 10 becomes "0A" and the line's length never
    // changes.
    line.replace(checksumAt, 2, u"%1"_s.arg(checksum, 2, 16, QLatin1Char('0')).toUpper());
    return true;
}

QString inverterMAC(const QString &mac)
{
    QString reversed;
    // Each pair is put in front of those before it; with an odd length the single last character
    // ends up first: "12345" gives "53412".
    for (int i = 0; i < mac.size(); i += 2)
        reversed.prepend(mac.mid(i, 2));
    return reversed;
}

int firmwareSystemCode(const QString &software_type)
{
    // Only the exact texts "0" and "1" match; anything else, blanks included, gives 1.
    if (software_type == u"0"_s)
        return 2;
    if (software_type == u"1"_s)
        return 3;
    return 1;
}

FirmwareVersion readFirmwareVersion(const QString &versao_firmware)
{
    FirmwareVersion version;
    // Too short a text returns ok false with major and minor at zero.
    if (versao_firmware.size() < 5)
        return version;
    // Only positions 1, 3 and 4 are read; the characters at 0 and 2 are not examined.
    const QChar major = versao_firmware.at(1);
    const QChar minorHigh = versao_firmware.at(3);
    const QChar minorLow = versao_firmware.at(4);
    if (!major.isDigit() || !minorHigh.isDigit() || !minorLow.isDigit())
        return version;
    version.major = major.digitValue();
    // "V1.54" gives 5 * 10 + 4 = 54; "V1.05" gives 5.
    version.minor = minorHigh.digitValue() * 10 + minorLow.digitValue();
    version.ok = true;
    return version;
}

QString invalidFirmwareVersionText(const QString &versao_firmware)
{
    return MSG_VERSAO_FIRMWARE_INVALIDA + u" '"_s + versao_firmware + u"'"_s;
}

bool CreateFirmwareCelora(const QString &mMac, QStringList &mFirmware, UserInteraction *ui,
                          QString *fault)
{
    if (mFirmware.size() < kPreparedLines) {
        if (fault)
            *fault = u"the image has fewer than %1 lines"_s.arg(kPreparedLines);
        return false;
    }
    // A fault text is not set for this or the next failure, so a caller's fault string keeps
    // whatever it held before.
    if (mMac.size() < 3)
        return false;
    bool ok = false;
    // The last three characters of the MAC text as hexadecimal, so v lies between 0 and 0xFFF.
    const uint v = mMac.right(3).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Example: a MAC ending in "A00" gives v = 2560, and 0x470000 + 2560 * 32 = 0x484000, written
    // "00484000"; the largest v gives 0x48FFE0, still eight digits.
    const QString valueText = u"%1"_s.arg(0x470000u + v * 32u, 8, 16, QLatin1Char('0')).toUpper();

    // Every edit goes to this copy; the assignment at the end is the only write to mFirmware.
    QStringList prepared = mFirmware;
    for (int i = 0; i < kPreparedLines; ++i) {
        prepared[i].replace(u"0050C2883F00"_s, mMac);
        prepared[i].replace(u"121E1234"_s, valueText);
    }
    // The first line of the whole copy that contains the MAC is the only line whose checksum is
    // recomputed; any other line the replacements changed is left for checkFirmwareImage to judge.
    const auto carrier = std::find_if(prepared.begin(), prepared.end(),
                                      [&](const QString &line) { return line.contains(mMac); });
    if (carrier == prepared.end()) {
        if (fault)
            *fault = u"the image carries no MAC placeholder"_s;
        if (ui)
            ui->showMessage(u"Erro lendo arquivo de firmware.. operação cancelada"_s,
                            MessageIcon::None);
        return false;
    }
    if (!recomputeSRecordChecksum(*carrier)) {
        if (fault)
            *fault = u"the MAC line is not hexadecimal"_s;
        return false;
    }
    // A corrupt line would be written into the central as it is: refuse the whole image.
    const QString malformed = checkFirmwareImage(prepared);
    if (!malformed.isEmpty()) {
        if (fault)
            *fault = malformed;
        if (ui)
            ui->showMessage(u"Erro lendo arquivo de firmware.. operação cancelada"_s,
                            MessageIcon::None);
        return false;
    }
    mFirmware = prepared;
    return true;
}

FirmwareOffer askFirmwareOffer(const QString &mMac, int minVersion, int maxVersion, int mProduto,
                               const QString &mUsuario, hellowsdlPortType &Rio, UserInteraction *ui)
{
    FirmwareOffer offer;
    QString answer;
    try {
        // The service takes the upper version before the lower one, with a trailing 0.
        answer = Rio.getfirmware(mProduto, maxVersion, minVersion, mUsuario, mMac, 0);
    } catch (const WebServiceError &error) {
        // A failed call leaves image empty; error holds the service's message.
        offer.kind = FirmwareOffer::Failed;
        offer.error = error.message();
        if (ui)
            ui->showMessage(error.message(), MessageIcon::Error);
        return offer;
    }
    // kind stays None and error empty.
    if (answer.size() <= kMinimumImageLength)
        return offer;
    QStringList lines;
    Split(QLatin1Char('\n'), answer, lines);
    // A refusal's reason lands directly in offer.error.
    if (!CreateFirmwareCelora(mMac, lines, ui, &offer.error)) {
        offer.kind = FirmwareOffer::Refused;
        return offer;
    }
    offer.kind = FirmwareOffer::Image;
    offer.image = lines;
    return offer;
}

bool FirmwareCelora(const QString &mMac, int minVersion, int maxVersion, int mProduto,
                    const QString & /*mIP*/, const QString &mUsuario, hellowsdlPortType &Rio,
                    QStringList &firmware_string, UserInteraction &ui)
{
    FirmwareOffer offer =
        askFirmwareOffer(mMac, minVersion, maxVersion, mProduto, mUsuario, Rio, &ui);
    // None, Refused and Failed all give false, so a caller of this function cannot tell them
    // apart.
    if (offer.kind != FirmwareOffer::Image)
        return false;
    firmware_string = offer.image;
    return true;
}
