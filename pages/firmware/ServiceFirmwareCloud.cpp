/*
 * Answers the firmware update's questions through the SOAP firmware client, building a new port
 * object for each call. offer returns the service's answer or, when a local image is set, that
 * image prepared for the central's reversed MAC. tabelaRX only forwards the service's RF table.
 */
#include "pages/firmware/ServiceFirmwareCloud.h"

#include "app/FuncoesKivo.h"
#include "cloud/hellowsdlPortType.h"
#include "firmware/RfTable.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"

ServiceFirmwareCloud::ServiceFirmwareCloud(SoapClient &HTTPRIOFirmware, const LoginSession &login,
                                           const QString &software_type, UserInteraction *ui)
    : m_firmware(HTTPRIOFirmware), m_login(login), m_softwareType(software_type), m_ui(ui)
{}

FirmwareOffer ServiceFirmwareCloud::offer(const TCentral &central, int major, int minor)
{
    const QString reversedMac = inverterMAC(QString(central.mac).remove(QLatin1Char('-')));
    const auto rio = GethellowsdlPortType(true, {}, &m_firmware);
    // With onlyWhenOutdated set, the service is asked first and the local image replaces its
    // answer only when the offer is neither None nor Failed; with no local image set, the
    // service's answer is returned as it is.
    if (!m_localImage || m_onlyWhenOutdated) {
        FirmwareOffer offer =
            askFirmwareOffer(reversedMac, minor, major, firmwareSystemCode(m_softwareType),
                             m_login.Nome_Usuario, *rio, m_ui);
        if (!m_localImage || offer.kind == FirmwareOffer::None ||
            offer.kind == FirmwareOffer::Failed)
            return offer;
    }
    FirmwareOffer offer;
    QStringList lines;
    Split(QLatin1Char('\n'), *m_localImage, lines);
    // A local image that cannot be prepared becomes a Refused offer that carries the error.
    if (!CreateFirmwareCelora(reversedMac, lines, m_ui, &offer.error)) {
        offer.kind = FirmwareOffer::Refused;
        return offer;
    }
    offer.kind = FirmwareOffer::Image;
    offer.image = lines;
    return offer;
}

bool ServiceFirmwareCloud::tabelaRX(QString &tabela)
{
    const auto rio = GethellowsdlPortType(true, {}, &m_firmware);
    return GetTabelaRX(tabela, *rio, m_ui);
}
