#pragma once

#include "pages/firmware/FirmwareCloud.h"

#include <QStringList>

#include <optional>

class SoapClient;
class UserInteraction;
struct LoginSession;

// The firmware update's services over the program's firmware client, as whoever is
// logged in at the time of each call. With a local image set, that image (prepared for the
// central) replaces the service's: either for every central, or only for the centrals
// that the service reports as outdated.
class ServiceFirmwareCloud final : public FirmwareCloud
{
public:
    ServiceFirmwareCloud(SoapClient &HTTPRIOFirmware, const LoginSession &login,
                         const QString &software_type, UserInteraction *ui);

    void setLocalImage(const QString &text, bool onlyWhenOutdated)
    {
        m_localImage = text;
        m_onlyWhenOutdated = onlyWhenOutdated;
    }

    FirmwareOffer offer(const TCentral &central, int major, int minor) override;
    bool tabelaRX(QString &tabela) override;

private:
    SoapClient &m_firmware;
    const LoginSession &m_login;
    QString m_softwareType;
    UserInteraction *m_ui;
    std::optional<QString> m_localImage;
    bool m_onlyWhenOutdated = false;
};
