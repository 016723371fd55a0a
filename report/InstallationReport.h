#pragma once

// The installation report: a printable A4 PDF of what is installed under some centrals
// of an account (a cover page with the account, the date and the counts, then a part per
// central). It only reads the account. Built with Qt's text documents and PDF writer,
// without widgets; it needs a GUI application object for its fonts (kivoctl makes one
// for this command).

#include "model/DimmerCatalogue.h"
#include "report/ReportBrand.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class TBancoDados;
class TCentral;

struct ReportOptions
{
    QString accountUser;   // the login name the cover shows
    QDateTime generatedAt; // the date the cover and every page show
    ReportBrand brand;
    // The folder of the program's device pictures ("images/icones/" of the program
    // folder); a picture missing there is left out.
    QString iconFolder;
    // The dimmer kinds, to name a load's kind from its offset and range.
    std::vector<DimmerCatalogueRow> dimmers;
};

// Called as the report is made, with the work done so far out of the whole.
using ReportProgress = std::function<void(int done, int total)>;

// Writes the report of `centrals` (records of `db`, in that order) to `pdfPath`, in the
// language of the message table. The icon and device-type catalogues and the user's
// own scenes come from `db`. The file is replaced only once the whole document is
// written. Returns an empty text on success, otherwise why the file could not be written.
// Main thread (text documents use the GUI's fonts).
QString writeInstallationReport(const TBancoDados &db, const QList<const TCentral *> &centrals,
                                const ReportOptions &options, const QString &pdfPath,
                                const ReportProgress &progress = {});
