/*
 * Passes each upload call to an account interface obtained anew from the client component at every
 * call, so a changed location applies at once, and converts the result to int or text.
 */
#include "cloud/SoapSyncService.h"

#include "cloud/kivoventrixPortType.h"

SoapSyncService::SoapSyncService(SoapClient *HTTPRIO, QString Nome_Usuario, QString Senha_Usuario,
                                 int Id_Usuario)
    : m_rio(HTTPRIO), m_nome(std::move(Nome_Usuario)), m_senha(std::move(Senha_Usuario)),
      m_id(Id_Usuario)
{}

int SoapSyncService::call(const QString &operation, const QVariantList &args)
{
    return GetkivoventrixPortType(true, {}, m_rio)->invoke(operation, args).toInt();
}

QString SoapSyncService::callText(const QString &operation, const QVariantList &args)
{
    return GetkivoventrixPortType(true, {}, m_rio)->invoke(operation, args).toString();
}
