/*
 * Forwards each upload to a SoapSyncService built for that one call, so every call carries the
 * user name, password and id the login holds at that moment.
 */
#include "cloud/LoginSyncService.h"

#include "cloud/SoapSyncService.h"
#include "model/LoginSession.h"

LoginSyncService::LoginSyncService(SoapClient &HTTPRIO1, const LoginSession &login)
    : m_client(HTTPRIO1), m_login(login)
{}

int LoginSyncService::call(const QString &operation, const QVariantList &args)
{
    // A login made between two calls changes the credentials of the next one.
    return SoapSyncService(&m_client, m_login.Nome_Usuario, m_login.Senha_Usuario,
                           m_login.Id_Usuario)
        .call(operation, args);
}

QString LoginSyncService::Nome_Usuario() const
{
    return m_login.Nome_Usuario;
}

QString LoginSyncService::Senha_Usuario() const
{
    return m_login.Senha_Usuario;
}

int LoginSyncService::Id_Usuario() const
{
    return m_login.Id_Usuario;
}
