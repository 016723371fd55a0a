#pragma once

#include <QString>

class TBancoDados;
class TCentral;
class TabelaCentral;
class TabelaUserCentralLocal;

// What the centrals workflow asks of the account and firmware services besides record
// uploads.
class CentralsCloud
{
public:
    virtual ~CentralsCloud() = default;
    // Whether a newer firmware exists for a central that answered: reversed MAC text,
    // minor, major, firmware system code, the central's IP.
    virtual bool firmwareAvailable(const QString &mac, int minor, int major, int produto,
                                   const QString &ip) = 0;
    // Downloads a central's configuration through its user-central link, uploading
    // current_central first when one is given; false when it failed (the user has been
    // told).
    virtual bool makeCentralLogin(int ucl_id, TCentral *central, TCentral *current_central) = 0;
    // The logged-in account's user-central links and centrals as the service lists them
    // now, read as records of `db` into the lists given (not into db's tables). A failed
    // call raises.
    virtual void listAccountCentrals(TBancoDados &db, TabelaUserCentralLocal &links,
                                     TabelaCentral &centrals) = 0;
};
