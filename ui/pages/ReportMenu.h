#pragma once

#include "model/DimmerCatalogue.h"
#include "pages/PageServices.h"
#include "pages/report/ReportView.h"
#include "pages/report/ReportWorkflow.h"
#include "pages/report/ServiceReportCloud.h"

#include <QObject>

#include <functional>
#include <vector>

class CentraisPage;
class Clock;
class CentralDownload;
class QWidget;
class SoapClient;

// The installation report items of the centrals page's tile menu: the report of the
// pressed central and of the whole account, saved where the user chooses and opened in
// the desktop's viewer when asked.
class ReportMenu : public QObject, public ReportView
{
    Q_OBJECT
public:
    struct Options
    {
        std::vector<DimmerCatalogueRow> dimmers;
    };

    ReportMenu(QWidget &window, PageServices services, CentraisPage &centrais,
               CentralDownload &downloads, SoapClient &HTTPRIO1, const Clock &clock,
               Options options);

    ReportWorkflow &workflow() { return m_workflow; }

    // ReportView
    QString askReportPath(const QString &suggestedName) override;
    void openReport(const QString &path) override;

private:
    QString write(const TBancoDados &db, const QList<const TCentral *> &centrals,
                  const QString &path, const std::function<void(int, int)> &progress) const;

    QWidget &m_window;
    PageServices m_services;
    const Clock &m_clock;
    Options m_options;
    ServiceReportCloud m_cloud;
    ReportWorkflow m_workflow;
};
