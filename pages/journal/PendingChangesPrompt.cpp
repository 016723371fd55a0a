/*
 * Builds the question shown at login when an account's journal still holds changes or cut-short
 * imports, and acts on the answer. pendingChangesSummary groups the changes by central in the
 * order first met and counts them per kind. The kind's position in kinds also picks its translated
 * label. atLogin reads the journal's pending changes and imports and asks Yes/No/Cancel. Cancel
 * discards them after a second confirmation. Yes runs resumeJournal behind the wait pop-up, then
 * reports how many changes were sent, how many are missing and how many still wait, with any
 * failures.
 */
#include "pages/journal/PendingChangesPrompt.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "model/EstruturaDeDados.h"
#include "model/journal/AccountJournal.h"

#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The kinds in the order of the translated list MSG_TIPOS_ALTERACOES.
const QStringList kinds{u"camera"_s, u"device"_s, u"load"_s,     u"iav"_s,       u"iav_channel"_s,
                        u"iav_ir"_s, u"keypad"_s, u"password"_s, u"keypad_key"_s};

// The labels are split on '|' and taken at the kind's position in kinds. A kind not in kinds, or a
// translated list shorter than kinds, falls back to the kind string itself.
QString kindLabel(const QString &kind)
{
    const QStringList labels = MSG_TIPOS_ALTERACOES.split(u'|');
    const qsizetype i = kinds.indexOf(kind);
    return i >= 0 && i < labels.size() ? labels[i] : kind;
}

// MACs match without regard to case. A matching central with an empty name is passed over, so a
// later one with the same MAC and a name can still supply it; failing that, the MAC is shown.
QString centralName(const QString &mac, const TBancoDados &account)
{
    for (const TCentral *c : account.lcentrais) {
        if (c->mac.compare(mac, Qt::CaseInsensitive) == 0 && !c->nome.isEmpty())
            return c->nome;
    }
    return mac;
}

} // namespace

QString pendingChangesSummary(const QList<JournalChange> &changes, const TBancoDados &account)
{
    QStringList centrals; // in the journal's order
    // Counts are keyed by MAC, then by kind index. Since QMap iterates in key order, each line
    // lists kinds in kinds order, and a kind not in the list (index -1) comes first.
    QMap<QString, QMap<qsizetype, int>> counts;
    QMap<QString, QStringList> names;
    for (const JournalChange &c : changes) {
        if (!centrals.contains(c.central))
            centrals << c.central;
        // Example: changes A/camera, A/load, A/camera give counts[A] = {0: 2, 2: 1}. That becomes
        // the line "name: 2 <camera label>, 1 <load label>".
        ++counts[c.central][kinds.indexOf(c.kind)];
        if (!c.name.isEmpty() && !names[c.central].contains(c.name))
            names[c.central] << c.name;
    }
    QStringList lines;
    for (const QString &mac : centrals) {
        QStringList parts;
        for (auto it = counts[mac].begin(); it != counts[mac].end(); ++it)
            parts << u"%1 %2"_s.arg(it.value()).arg(kindLabel(kinds.value(it.key())));
        QString line = centralName(mac, account) + u": "_s + parts.join(u", "_s);
        if (!names[mac].isEmpty())
            line += u" ("_s + names[mac].join(u", "_s) + u')';
        lines << line;
    }
    // Lines are separated by '\r', the same separator atLogin uses to build the message text.
    return lines.join(u'\r');
}

PendingChangesPrompt::PendingChangesPrompt(UserInteraction &ui, AccountJournal &journal,
                                           std::function<ResumeServices()> services,
                                           std::function<void()> centralsAdded)
    : m_ui(ui), m_journal(journal), m_services(std::move(services)),
      m_centralsAdded(std::move(centralsAdded))
{}

void PendingChangesPrompt::atLogin(TBancoDados &account)
{
    // No journal for this account means there is nothing to ask.
    ChangeJournal *journal = m_journal.journal();
    if (!journal)
        return;
    const QList<JournalChange> changes = journal->pending();
    const QList<JournalImport> imports = journal->imports();
    if (changes.isEmpty() && imports.isEmpty())
        return;
    QStringList summary;
    if (!changes.isEmpty())
        summary << pendingChangesSummary(changes, account);
    for (const JournalImport &import : imports)
        summary << MSG_IMPORTACAO_PENDENTE.arg(import.sourceUser).arg(import.rows.size());
    // Each change and each cut-short import counts as one in the totals the messages show.
    const qsizetype count = changes.size() + imports.size();
    const QString question = MSG_ALTERACOES_PENDENTES.arg(count) + u"\r\r"_s + summary.join(u'\r') +
                             u"\r\r"_s + MSG_ALTERACOES_PENDENTES_OPCOES;
    // Only Yes goes on to upload. No, or any other answer, leaves the journal untouched.
    switch (m_ui.showMessage(question, MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        break;
    case MessageAnswer::Cancel:
        if (m_ui.showMessage(MSG_DESCARTAR_ALTERACOES.arg(count), MessageIcon::Warning,
                             MessageButtons::YesNo) == MessageAnswer::Yes)
            journal->discard();
        return;
    default:
        return; // kept for a later login
    }
    m_ui.showWait(MSG_SINCRONIZANDO);
    // The services are built only now, at the moment of the upload.
    const ResumeResult result = resumeJournal(m_journal, account, m_services());
    m_ui.closeWait();
    int missing = 0;
    // Missing outcomes are changes under centrals the account no longer has.
    for (const ReplayOutcome &o : result.outcomes)
        missing += o.result == ReplayOutcome::Result::Missing ? 1 : 0;
    if (result.centralsAdded)
        m_centralsAdded();
    // The journal is read again after the resume: what it still holds plus the imports left make
    // up "waiting".
    const int waiting = int(journal->pending().size()) + result.importsLeft;
    // Example: 5 outcomes, 1 import finished, 1 left, 1 missing and 2 changes still pending give
    // waiting 3 and handled 7. Sent is then 7 - 1 - 3 = 3. std::max keeps the sent count from
    // going below 0.
    const int handled = int(result.outcomes.size()) + result.importsFinished + result.importsLeft;
    QString text = MSG_ALTERACOES_ENVIADAS.arg(std::max(0, handled - missing - waiting))
                       .arg(missing)
                       .arg(waiting);
    if (!result.failures.isEmpty())
        text += u"\r\r"_s + result.failures.join(u'\r');
    // The error icon is used whenever any failure was reported; otherwise information.
    m_ui.showMessage(text,
                     result.failures.isEmpty() ? MessageIcon::Information : MessageIcon::Error);
}
