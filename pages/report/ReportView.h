#pragma once

#include <QString>

// What the installation report asks of the page: where to save it, and to open it.
class ReportView
{
public:
    virtual ~ReportView() = default;
    // The file chosen in a save dialog that suggests `suggestedName`; empty when the user
    // cancelled.
    virtual QString askReportPath(const QString &suggestedName) = 0;
    // Opens the saved report in the desktop's viewer.
    virtual void openReport(const QString &path) = 0;
};
