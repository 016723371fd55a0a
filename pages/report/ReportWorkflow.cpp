/*
 * Makes the installation report of one central or of every central of the account. Both entry
 * points drop centrals with a negative id and pass the rest to run, which asks the view for a
 * file, then builds a separate TBancoDados that lists the account's icons and device types and
 * gets one fresh central per chosen one, filled by the cloud. The writer then fills that copy's
 * report, and its done/total pairs become the wait pop-up's detail. The wait pop-up opened before
 * the downloads is closed on every later path: a failed download, a writer error or success.
 */
#include "pages/report/ReportWorkflow.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/CentralDownload.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/report/ReportCloud.h"
#include "pages/report/ReportView.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

ReportWorkflow::ReportWorkflow(PageServices services, ReportView &view, ReportCloud &cloud,
                               ReportWriter writer)
    : m_services(services), m_view(view), m_cloud(cloud), m_writer(std::move(writer))
{}

void ReportWorkflow::reportCentral(const TCentral *central)
{
    // A null central or one with a negative id gives no dialog at all.
    if (central && central->id >= 0)
        run({central}, central->nome);
}

void ReportWorkflow::reportAccount()
{
    const TBancoDados *db = m_services.session.current_bancodados();
    // Without a current account nothing happens; the report is then named after the login name.
    if (!db)
        return;
    QList<const TCentral *> centrals;
    for (const TCentral *central : db->lcentrais) {
        if (central->id >= 0)
            centrals.append(central);
    }
    run(centrals, m_services.session.login.Nome_Usuario);
}

QString ReportWorkflow::suggestedName(const QString &subject)
{
    // Example: subject " Casa/1 " is trimmed, giving the title, " - Casa_1" and ".pdf". The
    // pattern turns backslash, slash, colon, star, question mark, quote, angle brackets, bar and
    // control characters into "_", in the title as well.
    QString name = REL_TITULO;
    if (!subject.trimmed().isEmpty())
        name += u" - "_s + subject.trimmed();
    static const QRegularExpression unsafe(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s);
    return name.replace(unsafe, u"_"_s) + u".pdf"_s;
}

void ReportWorkflow::run(const QList<const TCentral *> &chosen, const QString &subject)
{
    const TBancoDados *account = m_services.session.current_bancodados();
    if (!account)
        return;
    // Checked before the wait pop-up opens, so a cancel needs no closeWait.
    const QString path = m_view.askReportPath(suggestedName(subject));
    if (path.isEmpty())
        return;

    UserInteraction &ui = m_services.ui;
    ui.showWait(REL_GERANDO);
    // The report's own copy of the chosen centrals, filled from the service; the
    // catalogues are the account's (the copy only lists them).
    TBancoDados copy(account->session);
    for (Ticone *icon : account->licones)
        copy.licones.Add(icon);
    for (Tgerador *type : account->lgeradores)
        copy.lgeradores.Add(type);
    QList<const TCentral *> copies;
    for (const TCentral *central : chosen) {
        // Only the identifying fields are copied; the download fills the rest.
        TCentral *c = copy.addCentral();
        c->id = central->id;
        c->icones_id = central->icones_id;
        c->indice = central->indice;
        c->mac = central->mac;
        c->nome = central->nome;
        c->versao_firmware = central->versao_firmware;
        c->ordem = central->ordem;
        c->IP = central->IP;
        c->ativo = central->ativo;
        // Example: the second of three centrals named "Sala" gives "Sala (2/3)". copies grows only
        // after a successful download, so its size plus one is the 1-based position.
        const QString label =
            u"%1 (%2/%3)"_s.arg(central->nome).arg(copies.size() + 1).arg(chosen.size());
        const int ucl_id = userCentralLocalId(*central, m_services.session.login.Id_Usuario);
        // The first failed download ends the report: no file is written and the rest are not
        // fetched.
        if (!m_cloud.downloadCentral(ucl_id, c, label)) {
            ui.closeWait();
            return;
        }
        copies.append(c);
    }

    // Example: after three of eight steps the pop-up's detail reads "3/8".
    const QString error = m_writer(copy, copies, path, [&ui](int done, int total) {
        ui.setWaitDetail(u"%1/%2"_s.arg(done).arg(total));
    });
    ui.closeWait();
    // The pop-up is already closed, so the message is not hidden behind it.
    if (!error.isEmpty()) {
        ui.showMessage(REL_ERRO_SALVAR.arg(error), MessageIcon::Error);
        return;
    }
    m_services.traceLine(u"installation report written: "_s + path);
    if (ui.showMessage(REL_ABRIR_PERGUNTA, MessageIcon::Question, MessageButtons::YesNo) ==
        MessageAnswer::Yes)
        m_view.openReport(path);
}
