/*
 * Builds the monitor's list of the logged-in account's centrals from the session's current
 * database. A central is kept only when its IP parses as IPv4 and its MAC is neither empty nor
 * "0"; with no database the list is empty.
 */
#include "pages/monitor/MonitorCentrals.h"

#include "model/EstruturaDeDados.h"
#include "model/Session.h"

#include <QHostAddress>

std::vector<MonitorCentral> monitorCentrals(const Session &session)
{
    std::vector<MonitorCentral> centrals;
    const TBancoDados *account = session.current_bancodados();
    if (!account)
        return centrals;
    for (int i = 0; i < account->lcentrais.Count(); ++i) {
        const TCentral *central = account->lcentrais[i];
        bool ok = false;
        const quint32 address = QHostAddress(central->IP).toIPv4Address(&ok);
        if (ok && !central->mac.isEmpty() && central->mac != u"0")
            centrals.push_back({address, central->mac, central->nome});
    }
    return centrals;
}
