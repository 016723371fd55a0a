#pragma once

#include "model/SyncService.h"

class SoapClient;

// The account service behind the records' uploads: each call obtains a fresh account
// interface from the client component (so a region switch applies to the next call) and
// raises WebServiceError when it fails. The login values (from the login session) are
// copied when the object is made, so an upload on another thread never reads the login
// while it changes.
class SoapSyncService final : public SyncService
{
public:
    SoapSyncService(SoapClient *HTTPRIO, QString Nome_Usuario, QString Senha_Usuario,
                    int Id_Usuario);

    int call(const QString &operation, const QVariantList &args) override;
    QString callText(const QString &operation, const QVariantList &args) override;
    QString Nome_Usuario() const override { return m_nome; }
    QString Senha_Usuario() const override { return m_senha; }
    int Id_Usuario() const override { return m_id; }

private:
    SoapClient *m_rio;
    QString m_nome;
    QString m_senha;
    int m_id;
};
