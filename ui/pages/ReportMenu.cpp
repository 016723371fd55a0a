/*
 * Connects the centrals page's report requests to a ReportWorkflow and acts as that workflow's
 * ReportView. As the view, it asks the user where to save a report and opens the saved file. It
 * also gives the workflow a writer lambda that turns the account database and the chosen centrals
 * into an installation report at a path, with a progress callback. The header declares m_cloud
 * before m_workflow, so the cloud object is already built when the workflow is constructed with a
 * reference to it.
 */
#include "ui/pages/ReportMenu.h"

#include "app/Clock.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/RunState.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "report/InstallationReport.h"
#include "ui/pages/CentraisPage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

ReportMenu::ReportMenu(QWidget &window, PageServices services, CentraisPage &centrais,
                       CentralDownload &downloads, SoapClient &HTTPRIO1, const Clock &clock,
                       Options options)
    : QObject(&window), m_window(window), m_services(services), m_clock(clock),
      m_options(std::move(options)), m_cloud(downloads, HTTPRIO1, services.ui),
      m_workflow(services, *this, m_cloud,
                 [this](const TBancoDados &db, const QList<const TCentral *> &centrals,
                        const QString &path, const std::function<void(int, int)> &progress) {
                     return write(db, centrals, path, progress);
                 })
{
    // Both page signals go straight to the workflow; the menu keeps no per-report state of its
    // own.
    connect(&centrais, &CentraisPage::centralReportWanted, this,
            [this](TCentral *central) { m_workflow.reportCentral(central); });
    connect(&centrais, &CentraisPage::accountReportWanted, this,
            [this] { m_workflow.reportAccount(); });
}

QString ReportMenu::askReportPath(const QString &suggestedName)
{
    // The dialog opens in the user's home folder with the suggested name filled in. A cancelled
    // dialog gives an empty path, which is returned empty.
    QString path = QFileDialog::getSaveFileName(
        &m_window, REL_SALVAR_TITULO, QDir::home().filePath(suggestedName), u"PDF (*.pdf)"_s);
    // A name typed without an extension gets .pdf, e.g. "casa" becomes "casa.pdf"; a name with any
    // extension, such as "casa.txt", is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    return path;
}

void ReportMenu::openReport(const QString &path)
{
    // Hands the local file to the desktop's default application for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString ReportMenu::write(const TBancoDados &db, const QList<const TCentral *> &centrals,
                          const QString &path, const std::function<void(int, int)> &progress) const
{
    // Gathers the settings for one report: the logged-in user's name, the clock's current time,
    // the brand chosen from the system setting and brand images, the icon folder under the program
    // folder, and the dimmer catalogue given at construction. The writer's returned string goes
    // back to the workflow unchanged.
    ReportOptions options;
    options.accountUser = m_services.session.login.Nome_Usuario;
    options.generatedAt = m_clock.now();
    options.brand = reportBrandFor(m_services.state.settings.sistema, m_services.state.brandImages);
    options.iconFolder = programFile(u"images/icones/"_s);
    options.dimmers = m_options.dimmers;
    return writeInstallationReport(db, centrals, options, path, progress);
}
