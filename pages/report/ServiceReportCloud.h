#pragma once

#include "pages/report/ReportCloud.h"

class CentralDownload;
class SoapClient;
class UserInteraction;

// The report's downloads over the program's account client: the download the
// configuration transfer uses, and the central's cameras, which it leaves out.
class ServiceReportCloud final : public ReportCloud
{
public:
    ServiceReportCloud(CentralDownload &downloads, SoapClient &HTTPRIO1, UserInteraction &ui);

    bool downloadCentral(int ucl_id, TCentral *central, const QString &label) override;

private:
    CentralDownload &m_downloads;
    SoapClient &m_rio;
    UserInteraction &m_ui;
};
