#pragma once

// The text of the installation report as rich text: the cover and one part per central.
// Every name taken from the account is escaped. Passwords, camera logins and the codes
// of access interfaces are never written (of those codes only their number).

#include <QList>
#include <QString>

class ReportPictures;
class TBancoDados;
class TCentral;
struct ReportOptions;

namespace ReportHtml {

// The records the cover counts: those not marked for deletion.
struct Counts
{
    int centrals = 0;
    int devices = 0;
    int loads = 0;
    int scenes = 0;
    int cameras = 0;
};
Counts count(const QList<const TCentral *> &centrals);

// The style sheet of every part, in the brand's colours.
QString styleSheet(const ReportOptions &options);

QString cover(const QList<const TCentral *> &centrals, const ReportOptions &options);
QString central(const TCentral &central, const TBancoDados &db, const ReportOptions &options,
                ReportPictures &pictures);

} // namespace ReportHtml
