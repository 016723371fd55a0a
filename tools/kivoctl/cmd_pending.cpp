/*
 * Implements kivoctl "pending", which logs in and works on the account's change journal. list
 * prints every pending change and every import cut short. discard empties the journal and counts
 * what it dropped. upload replays the journal onto the downloaded account through resumeJournal
 * and prints each change with its outcome. changeJson turns a change into JSON and leaves out the
 * fields in hiddenFields.
 */
#include "tools/kivoctl/Command.h"

#include "cloud/CentralDownload.h"
#include "model/LoginSession.h"
#include "model/journal/ChangeJournal.h"
#include "model/journal/JournalReplay.h"
#include "pages/journal/JournalResume.h"
#include "tools/kivoctl/PageSession.h"

#include <QSet>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Logins a journal keeps to send them again; not printed.
const QSet<QString> hiddenFields{u"Password"_s, u"senha"_s};

// Codes 1 and 3 name insert and delete; every other code, not only 2, prints as update.
const char *operationName(int opc)
{
    switch (opc) {
    case 1:
        return "insert";
    case 3:
        return "delete";
    default:
        return "update";
    }
}

Json changeJson(const JournalChange &c)
{
    Json fields = Json::object();
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
        if (hiddenFields.contains(it.key()))
            continue;
        // Strings and booleans keep their type; every other value is printed through toInt.
        if (it->typeId() == QMetaType::QString)
            fields[toStd(it.key())] = toStd(it->toString());
        else if (it->typeId() == QMetaType::Bool)
            fields[toStd(it.key())] = it->toBool();
        else
            fields[toStd(it.key())] = it->toInt();
    }
    Json j;
    j["row"] = c.row;
    j["kind"] = toStd(c.kind);
    j["operation"] = operationName(c.opc);
    j["id"] = c.recordId;
    j["temp_id"] = c.tempId;
    j["parent_kind"] = toStd(c.parentKind);
    j["parent_id"] = c.parentId;
    j["parent_temp"] = c.parentTemp;
    j["central"] = toStd(c.central);
    j["name"] = toStd(c.name);
    // Any state other than Sent prints as pending.
    j["state"] = c.state == JournalChange::State::Sent ? "sent" : "pending";
    j["fields"] = std::move(fields);
    return j;
}

// An import of another account cut short: whose, and how many of its rows are in the
// account already.
Json importJson(const JournalImport &import)
{
    // Only rows in the Stored state count as copied.
    int copied = 0;
    for (const JournalImport::Row &row : import.rows)
        copied += row.state == JournalImport::RowState::Stored ? 1 : 0;
    Json j;
    j["source_user"] = toStd(import.sourceUser);
    j["rows_copied"] = copied;
    return j;
}

Json importsJson(const ChangeJournal &journal)
{
    Json list = Json::array();
    for (const JournalImport &import : journal.imports())
        list.push_back(importJson(import));
    return list;
}

const char *resultName(ReplayOutcome::Result result)
{
    switch (result) {
    case ReplayOutcome::Result::Applied:
        return "applied";
    case ReplayOutcome::Result::Created:
        return "created";
    case ReplayOutcome::Result::Adopted:
        return "adopted";
    case ReplayOutcome::Result::Missing:
        break;
    }
    // Missing, and any value outside the switch, both give "missing".
    return "missing";
}

ChangeJournal &journalOf(PageSession &account)
{
    ChangeJournal *journal = account.journal();
    if (!journal)
        throw CommandError("the account's journal of pending changes cannot be opened");
    return *journal;
}

// Applies the journal's changes again onto the downloaded account and uploads them;
// prints every change with what became of it.
int upload(PageSession &account)
{
    // Called first so that a journal that cannot be opened throws before anything is replayed.
    journalOf(account);
    const ResumeResult result =
        resumeJournal(account.accountJournal(), account.database(),
                      {account.downloads(), account.sync(), account.session().Id_Usuario,
                       account.downloads().connections(), &PageSession::trace});
    Json list = Json::array();
    for (const ReplayOutcome &o : result.outcomes) {
        Json j = changeJson(o.change);
        j["result"] = resultName(o.result);
        list.push_back(std::move(j));
    }
    Json out;
    out["changes"] = std::move(list);
    out["imports_finished"] = result.importsFinished;
    // Read after the replay, so these counts show what is left once the upload has run.
    out["still_pending"] = journalOf(account).pending().size();
    out["imports_left"] = importsJson(journalOf(account));
    printJson(out);
    // The JSON is printed before any failure throws, so the outcomes of the replayed changes are
    // still shown.
    if (!result.failures.isEmpty())
        throw CommandError(toStd(u"upload failed: "_s + result.failures.join(u"; "_s)));
    return 0;
}

int runPending(CommandContext &context)
{
    // value(0) gives an empty string when there is no argument, which falls through to the usage
    // error. The subcommand stays in args.
    const QString sub = context.args.value(0);
    if (sub != u"list"_s && sub != u"upload"_s && sub != u"discard"_s)
        throw CommandError("usage: pending list|upload|discard --user U --password P");
    const std::unique_ptr<PageSession> account = PageSession::login(context);
    ChangeJournal &journal = journalOf(*account);
    if (sub == u"upload"_s)
        return upload(*account);
    // Both counts are read before discard, so the printed numbers are what was dropped.
    const QList<JournalChange> changes = journal.pending();
    if (sub == u"discard"_s) {
        const qsizetype imports = journal.imports().size();
        if (!journal.discard())
            throw CommandError(
                toStd(u"the journal could not be emptied: "_s + journal.lastError()));
        Json out;
        out["discarded"] = changes.size();
        out["imports_discarded"] = imports;
        printJson(out);
        return 0;
    }
    Json list = Json::array();
    for (const JournalChange &c : changes)
        list.push_back(changeJson(c));
    Json out;
    out["journal"] = toStd(journal.path());
    out["changes"] = std::move(list);
    out["imports"] = importsJson(journal);
    printJson(out);
    return 0;
}

} // namespace

KIVOCTL_COMMAND("pending",
                "the account's journal of changes not yet uploaded: pending list|upload|discard "
                "--user U --password P (list them and the imports cut short; apply them again "
                "onto the downloaded account and upload them, going on with the imports, "
                "printing what became of each; empty the journal)",
                runPending);
