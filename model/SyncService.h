#pragma once

#include <QString>
#include <QVariantList>

// The account service as a record sees it when it uploads itself. The model knows
// nothing of SOAP or the network: the web-service layer implements this interface over
// its client component (SoapSyncService), tests may implement it with a recorder.
class SyncService
{
public:
    virtual ~SyncService() = default;

    // Calls one upload operation with its arguments in the operation's parameter order
    // and returns the service's integer answer (0 = failure). A failed call raises; the
    // exception is the implementation's own and passes through the records unchanged.
    virtual int call(const QString &operation, const QVariantList &args) = 0;

    // Calls one operation that answers a text (a table of the account); a failed call
    // raises. Only the look-ups of uploads whose answer never came read tables: a service
    // that cannot answers an empty text, and nothing is found there.
    virtual QString callText(const QString &operation, const QVariantList &args) { return {}; }

    // The login state a few uploads send along or write into new rows.
    virtual QString Nome_Usuario() const = 0;
    virtual QString Senha_Usuario() const = 0;
    virtual int Id_Usuario() const = 0;
};
