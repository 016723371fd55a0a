#pragma once

#include "pages/centrals/CentralsCloud.h"

class CentralDownload;
class SoapClient;
class UserInteraction;
struct LoginSession;

// The centrals workflow's services over the program's account and firmware clients,
// with the credentials of whoever is logged in at the time of each call.
class ServiceCentralsCloud final : public CentralsCloud
{
public:
    ServiceCentralsCloud(CentralDownload &downloads, SoapClient &HTTPRIOFirmware,
                         const LoginSession &login, UserInteraction &ui);

    bool firmwareAvailable(const QString &mac, int minor, int major, int produto,
                           const QString &ip) override;
    bool makeCentralLogin(int ucl_id, TCentral *central, TCentral *current_central) override;
    void listAccountCentrals(TBancoDados &db, TabelaUserCentralLocal &links,
                             TabelaCentral &centrals) override;

private:
    CentralDownload &m_downloads;
    SoapClient &m_firmware;
    const LoginSession &m_login;
    UserInteraction &m_ui;
};
