#pragma once

#include <QString>

class TCentral;

// What the installation report asks of the account service.
class ReportCloud
{
public:
    virtual ~ReportCloud() = default;
    // Downloads everything the report shows of a central (devices with their loads,
    // scenes with their steps and the user's scenes, IR blasters, keypads, cameras) into
    // `central` and the database it belongs to, through its user-central link. `label`
    // names the central in the wait pop-up's detail line. False when it failed (the user
    // has been told).
    virtual bool downloadCentral(int ucl_id, TCentral *central, const QString &label) = 0;
};
