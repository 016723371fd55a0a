#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QString>

#include <functional>

class ReportCloud;
class ReportView;
class TBancoDados;
class TCentral;

// Writes the report of `centrals` (records of `db`) to `path`, saying how far it got;
// returns an empty text on success, otherwise the reason it failed.
using ReportWriter =
    std::function<QString(const TBancoDados &db, const QList<const TCentral *> &centrals,
                          const QString &path, const std::function<void(int, int)> &progress)>;

// The installation report from the centrals page: asks where to save it, downloads the
// chosen centrals as the account service holds them into a database of its own (the
// account in use is only read: nothing the user has not uploaded yet is overwritten),
// writes the report behind the wait pop-up with its progress, and offers to open it.
class ReportWorkflow
{
public:
    ReportWorkflow(PageServices services, ReportView &view, ReportCloud &cloud,
                   ReportWriter writer);

    // The report of one central; nothing without one.
    void reportCentral(const TCentral *central);
    // The report of every central of the account.
    void reportAccount();

    // The file name offered in the save dialog: the report's title and what it covers,
    // without characters a file name cannot hold.
    static QString suggestedName(const QString &subject);

private:
    void run(const QList<const TCentral *> &chosen, const QString &subject);

    PageServices m_services;
    ReportView &m_view;
    ReportCloud &m_cloud;
    ReportWriter m_writer;
};
