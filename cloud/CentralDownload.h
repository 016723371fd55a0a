#pragma once

#include "cloud/ServerRegion.h"

#include <QString>

class SoapClient;
class TCentral;
class UserInteraction;
struct LoginSession;

// The downloads of one central's contents (devices with their loads, scenes, IR
// blasters, keypads, cameras) into the account database the central belongs to. The
// three variants fetch different sets of tables for the three moments the program needs
// them. Each target table is emptied right before it is read again; on a failed call
// the user sees the sync error, a trace line carries the reason, the wait pop-up closes
// and the download stops with false, tables read before the failure keeping their new
// contents. With more than one connection allowed, the tables are fetched ahead, many at a
// time (see DownloadPrefetch), and a failed call then stops the download before any
// table has been touched.
class CentralDownload
{
public:
    // Downloads and the upload of the current central go through HTTPRIO1, with the
    // credentials of the session.
    CentralDownload(SoapClient &HTTPRIO1, const LoginSession &session, UserInteraction &ui,
                    TraceFunction trace);

    // Everything the configuration transfer needs: devices with loads and monitoring
    // channels, schedules, the user's scenes, scene steps, IR blasters with channels and
    // codes, keypads with keys and passwords.
    bool makeCentral(int ucl_id, TCentral *central);
    // Opening a central: uploads current_central first (nothing is downloaded when that
    // fails), then devices with loads, IR blasters with channels and codes, keypads with
    // keys, and cameras.
    bool makeCentralLogin(int ucl_id, TCentral *central, TCentral *current_central);
    // Coming back from the sending page: devices with loads and monitoring channels,
    // keypads with keys and passwords. The IR blasters are asked for too, but the ones in
    // memory stay as they are.
    bool makeCentralVoltarConfiguracoes(int ucl_id, TCentral *central);

    // How many calls a download may have under way at once (1 to maxConnections); 1 calls
    // one table after the other.
    static constexpr int maxConnections = 8;
    void setConnections(int connections);
    int connections() const { return m_connections; }

    // While a download runs, the wait pop-up's second line says which central it is and
    // how many of its tables are in ("Casa: 12/40"). A caller that downloads several
    // centrals labels the one under way instead ("Casa (12/50)"); empty: the central's
    // name.
    void setProgressLabel(const QString &label);

    // The account client the downloads go through.
    SoapClient &accountClient() const { return m_rio; }

private:
    struct Plan;
    bool run(const Plan &plan, int ucl_id, TCentral *central, TCentral *current_central);
    bool fail(const QString &reason);
    QString progressText(const TCentral *central, const QString &step) const;

    SoapClient &m_rio;
    const LoginSession &m_session;
    UserInteraction &m_ui;
    TraceFunction m_trace;
    int m_connections = maxConnections;
    QString m_progressLabel;
};

// The id of the central's link to the logged-in user (user Id_Usuario, local 1), found in
// the central's own links; 0 when it has none.
int userCentralLocalId(const TCentral &central, int Id_Usuario);
