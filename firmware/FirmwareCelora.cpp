#include "firmware/FirmwareCelora.h"

#include "app/FuncoesKivo.h"
#include "app/UserInteraction.h"
#include "cloud/WebServiceError.h"
#include "cloud/hellowsdlPortType.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kPreparedLines = 21;
constexpr int kMinimumImageLength = 1024;

} // namespace

bool recomputeSRecordChecksum(QString &line)
{
    // A record is two type characters, hexadecimal pairs and a checksum pair.
    if (line.size() < 4 || line.size() % 2 != 0)
        return false;
    const int checksumAt = line.size() - 2;
    int sum = 0;
    for (int i = 2; i < checksumAt; i += 2) {
        bool ok = false;
        const int value = QStringView(line).mid(i, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        sum += value;
    }
    const int checksum = 255 - (sum % 256);
    line.replace(checksumAt, 2, u"%1"_s.arg(checksum, 2, 16, QLatin1Char('0')).toUpper());
    return true;
}

QString inverterMAC(const QString &mac)
{
    QString reversed;
    for (int i = 0; i < mac.size(); i += 2)
        reversed.prepend(mac.mid(i, 2));
    return reversed;
}

int firmwareSystemCode(const QString &software_type)
{
    if (software_type == u"0"_s)
        return 2;
    if (software_type == u"1"_s)
        return 3;
    return 1;
}

FirmwareVersion readFirmwareVersion(const QString &versao_firmware)
{
    FirmwareVersion version;
    if (versao_firmware.size() < 5)
        return version;
    const QChar major = versao_firmware.at(1);
    const QChar minorHigh = versao_firmware.at(3);
    const QChar minorLow = versao_firmware.at(4);
    if (!major.isDigit() || !minorHigh.isDigit() || !minorLow.isDigit())
        return version;
    version.major = major.digitValue();
    version.minor = minorHigh.digitValue() * 10 + minorLow.digitValue();
    version.ok = true;
    return version;
}

bool CreateFirmwareCelora(const QString &mMac, QStringList &mFirmware, UserInteraction *ui)
{
    if (mFirmware.size() < kPreparedLines || mMac.size() < 3)
        return false;
    bool ok = false;
    const uint v = mMac.right(3).toUInt(&ok, 16);
    if (!ok)
        return false;
    const QString valueText = u"%1"_s.arg(0x470000u + v * 32u, 8, 16, QLatin1Char('0')).toUpper();

    QStringList prepared = mFirmware;
    for (int i = 0; i < kPreparedLines; ++i) {
        prepared[i].replace(u"0050C2883F00"_s, mMac);
        prepared[i].replace(u"121E1234"_s, valueText);
    }
    const auto carrier = std::find_if(prepared.begin(), prepared.end(),
                                      [&](const QString &line) { return line.contains(mMac); });
    if (carrier == prepared.end()) {
        if (ui)
            ui->showMessage(u"Erro lendo arquivo de firmware.. operação cancelada"_s,
                            MessageIcon::None);
        return false;
    }
    if (!recomputeSRecordChecksum(*carrier))
        return false;
    mFirmware = prepared;
    return true;
}

bool FirmwareCelora(const QString &mMac, int minVersion, int maxVersion, int mProduto,
                    const QString & /*mIP*/, const QString &mUsuario, hellowsdlPortType &Rio,
                    QStringList &firmware_string, UserInteraction &ui)
{
    QString answer;
    try {
        answer = Rio.getfirmware(mProduto, maxVersion, minVersion, mUsuario, mMac, 0);
    } catch (const WebServiceError &error) {
        ui.showMessage(error.message(), MessageIcon::Error);
        return false;
    }
    if (answer.size() <= kMinimumImageLength)
        return false;
    QStringList lines;
    Split(QLatin1Char('\n'), answer, lines);
    if (!CreateFirmwareCelora(mMac, lines, &ui))
        return false;
    firmware_string = lines;
    return true;
}
