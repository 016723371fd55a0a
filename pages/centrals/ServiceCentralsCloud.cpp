/*
 * Gives the centrals workflow its cloud services by passing each request to the firmware SOAP
 * client, to the account client held by CentralDownload, or to CentralDownload itself. The
 * LoginSession is held by reference, so each call reads the user name, password and id as they are
 * at that moment. Each request gets its port type anew, and nothing is kept between calls.
 */
#include "pages/centrals/ServiceCentralsCloud.h"

#include "cloud/CentralDownload.h"
#include "cloud/hellowsdlPortType.h"
#include "cloud/kivoventrixPortType.h"
#include "firmware/FirmwareCelora.h"
#include "model/EstruturaDeDados.h"
#include "model/LoginSession.h"
#include "model/ProcessamentoDoXML.h"

#include <QStringList>

ServiceCentralsCloud::ServiceCentralsCloud(CentralDownload &downloads, SoapClient &HTTPRIOFirmware,
                                           const LoginSession &login, UserInteraction &ui)
    : m_downloads(downloads), m_firmware(HTTPRIOFirmware), m_login(login), m_ui(ui)
{}

bool ServiceCentralsCloud::firmwareAvailable(const QString &mac, int minor, int major, int produto,
                                             const QString &ip)
{
    // The image list is local: whatever FirmwareCelora puts in it is dropped when the call
    // returns.
    QStringList image;
    const auto rio = GethellowsdlPortType(true, {}, &m_firmware);
    return FirmwareCelora(mac, minor, major, produto, ip, m_login.Nome_Usuario, *rio, image, m_ui);
}

bool ServiceCentralsCloud::makeCentralLogin(int ucl_id, TCentral *central,
                                            TCentral *current_central)
{
    return m_downloads.makeCentralLogin(ucl_id, central, current_central);
}

void ServiceCentralsCloud::listAccountCentrals(TBancoDados &db, TabelaUserCentralLocal &links,
                                               TabelaCentral &centrals)
{
    // Both requests below use this one port type and send the session's user name and password.
    // The links table is filled before the centrals table.
    const auto rio = GetkivoventrixPortType(true, {}, &m_downloads.accountClient());
    getXmlUserCentralLocal(
        links, db, rio->get_user_central_local(m_login.Nome_Usuario, m_login.Senha_Usuario));
    getXmlCentral(
        centrals, db,
        rio->get_tabela_centrais(m_login.Id_Usuario, m_login.Nome_Usuario, m_login.Senha_Usuario));
}
