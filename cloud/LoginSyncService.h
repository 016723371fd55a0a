#pragma once

#include "model/SyncService.h"

class SoapClient;
struct LoginSession;

// Record uploads through the account service with the credentials of whoever is logged
// in at the time of each call (main thread only; a background sweep takes a copy of the
// login instead, see SoapSyncService).
class LoginSyncService final : public SyncService
{
public:
    LoginSyncService(SoapClient &HTTPRIO1, const LoginSession &login);

    int call(const QString &operation, const QVariantList &args) override;
    QString Nome_Usuario() const override;
    QString Senha_Usuario() const override;
    int Id_Usuario() const override;

private:
    SoapClient &m_client;
    const LoginSession &m_login;
};
