#pragma once

#include "cloud/SoapPortType.h"

#include <memory>

class SoapClient;

// The firmware service, one method per operation with the service's own parameter
// names and order. Every method raises WebServiceError when the call fails.
class hellowsdlPortType final : public SoapPortType
{
public:
    hellowsdlPortType(std::shared_ptr<SoapTransport> transport, QString endpoint);

    QString getfirmware(int produto, int maior_versao, int menor_versao, const QString &usuario,
                        const QString &mac, int beta);
    QString gettabelarx(int produto);
};

// A fresh interface for one or a few calls, following the client component: the
// endpoint is the component's WSDL location (or Addr) with every "?wsdl" removed.
// Without a component a private one is made. The interface keeps its endpoint even
// when the component is pointed elsewhere meanwhile.
std::unique_ptr<hellowsdlPortType>
GethellowsdlPortType(bool UseWSDL = true, const QString &Addr = {}, SoapClient *HTTPRIO = nullptr);
