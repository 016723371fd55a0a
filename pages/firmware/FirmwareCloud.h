#pragma once

#include "firmware/FirmwareCelora.h"

#include <QString>

class TCentral;

// What the firmware update asks of the firmware service: a prepared image for a central
// and the RF table. Failed calls have been shown to the user when an implementation has
// one to show them to.
class FirmwareCloud
{
public:
    virtual ~FirmwareCloud() = default;
    // The service's offer for the central, whose version is major.minor (the reversed MAC,
    // the version and the firmware system code go to the service).
    virtual FirmwareOffer offer(const TCentral &central, int major, int minor) = 0;
    // The RF table text; false when it is empty or the call failed.
    virtual bool tabelaRX(QString &tabela) = 0;
};
