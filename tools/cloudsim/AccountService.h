#pragma once

#include "tools/cloudsim/ServiceResult.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace cloudsim {

class AccountStore;
struct SoapCall;

// The account service's operations over one store. Operations the desktop program does not
// call answer a fault "not implemented".
class AccountService
{
public:
    explicit AccountService(AccountStore &store);

    ServiceResult call(const SoapCall &call);
    // The id of the user with this login name and password, if any.
    std::optional<int> userIdFor(const QString &nome, const QString &senha) const;

private:
    using Params = QHash<QString, QString>;
    using Handler = std::function<ServiceResult(const Params &)>;

    void addListOperation(const QString &op, const QString &table, const QString &filterColumn,
                          const QString &param, const QStringList &hidden = {});
    void addSyncOperation(const QString &table);
    int syncRow(const QString &table, const Params &params, const QStringList &parentChecks);

    AccountStore &m_store;
    QHash<QString, Handler> m_handlers;
};

} // namespace cloudsim
