/*
 * Runs the account command. dump logs in through DownloadedAccount, downloads the chosen centrals
 * with progress on stderr and prints the database as JSON. import logs into the target account
 * through PageSession and runs ImportWorkflow to copy a source account into it. summaryJson and
 * newIdsJson turn the import's counts, and the ids in its temporary database, into the printed
 * result. Every failure leaves as a CommandError.
 */
#include "tools/kivoctl/Command.h"

#include "app/Messages.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/import/ImportView.h"
#include "pages/import/ImportWorkflow.h"
#include "tools/kivoctl/AccountDownload.h"
#include "tools/kivoctl/AccountJson.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/PageSession.h"
#include "tools/kivoctl/Progress.h"

#include <iostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The MACs after --centrals, or "all" (also when the option is absent).
QStringList chosenCentrals(const CommandContext &context)
{
    const qsizetype at = context.args.indexOf(u"--centrals"_s);
    if (at < 0)
        return {u"all"_s};
    QStringList chosen;
    // Takes arguments up to the next option, so "--centrals A B --user U" gives A and B.
    // "--centrals --user U" gives none and throws.
    for (qsizetype i = at + 1; i < context.args.size() && !context.args.at(i).startsWith(u"--"_s);
         ++i)
        chosen.append(context.args.at(i));
    if (chosen.isEmpty())
        throw CommandError("--centrals needs \"all\" or one or more MAC addresses");
    return chosen;
}

QList<TCentral *> centralsToDownload(const TBancoDados &db, const QStringList &chosen)
{
    QList<TCentral *> centrals;
    // Only the exact list of "all" means every central. "all" mixed with MACs goes to
    // requireCentral like any MAC.
    if (chosen == QStringList{u"all"_s}) {
        for (TCentral *central : db.lcentrais)
            centrals.append(central);
        return centrals;
    }
    for (const QString &mac : chosen)
        centrals.append(&requireCentral(db, mac));
    return centrals;
}

// Logs in like the program and prints the account database with the chosen centrals'
// contents.
int runAccountDump(CommandContext &context)
{
    const QString user = context.option(u"--user"_s);
    // --user must have a non-empty value, while --password is only checked with flag.
    if (user.isEmpty() || !context.flag(u"--password"_s))
        throw CommandError("account dump needs --user and --password");
    const QString password = context.option(u"--password"_s);
    const QStringList chosen = chosenCentrals(context);

    const auto account = DownloadedAccount::download(context, user, password, {});
    TBancoDados &db = account->database();
    const QList<TCentral *> centrals = centralsToDownload(db, chosen);
    // The number of chosen centrals sets the plan, and an empty choice still gives the reporter a
    // total of 1.
    ProgressReporter progress("downloading centrals", int(centrals.size()));
    for (TCentral *central : centrals) {
        account->downloadCentral(*central);
        // A step is counted after its central has downloaded and is named by the central's name.
        progress.step(toStd(central->nome));
    }
    // The progress line on stderr is closed before the JSON goes to stdout.
    progress.finish();
    printJson(accountToJson(db));
    return 0;
}

// withIds adds the new central id and link, which exist only once rows were copied. A dry run
// prints the counts without them.
nlohmann::ordered_json summaryJson(const ImportSummary &summary, bool withIds)
{
    nlohmann::ordered_json centrals = nlohmann::ordered_json::array();
    for (const ImportedCentral &c : summary.centrals) {
        nlohmann::ordered_json j;
        j["nome"] = toStd(c.nome);
        j["mac"] = toStd(c.mac);
        j["source_user_central_local_id"] = c.sourceLink;
        if (withIds) {
            j["id"] = c.id;
            j["user_central_local_id"] = c.link;
        }
        j["devices"] = c.devices;
        j["loads"] = c.loads;
        j["rooms"] = c.rooms;
        j["ir_blasters"] = c.irBlasters;
        j["codes"] = c.codes;
        j["keypads"] = c.keypads;
        j["keys"] = c.keys;
        j["cameras"] = c.cameras;
        j["scenes"] = c.scenes;
        j["steps"] = c.steps;
        centrals.push_back(j);
    }
    nlohmann::ordered_json json;
    json["scenes"] = summary.scenes;
    json["centrals"] = centrals;
    return json;
}

// The new ids of the copied rows, per central and table.
nlohmann::ordered_json newIdsJson(const TBancoDados &temp)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    // Loads, IR codes and keypad keys sit two or three levels deep, so they are flattened per
    // central in walk order. The other tables list their own rows' ids.
    for (const TCentral *X : temp.lcentrais) {
        nlohmann::ordered_json j;
        // Accepts any list of row pointers whose rows have an id.
        const auto ids = [](const auto &rows) {
            std::vector<int> out;
            for (const auto *row : rows)
                out.push_back(row->id);
            return out;
        };
        j["mac"] = toStd(X->mac);
        j["id"] = X->id;
        j["ldispositivos"] = ids(X->ldispositivos);
        std::vector<int> loads, codes, keys;
        for (const TDispositivos *D : X->ldispositivos) {
            for (const TCargas *load : D->lcargas)
                loads.push_back(load->id);
        }
        for (const Tiavs *B : X->liavs) {
            for (const Tiavscanais *H : B->liavscanais) {
                for (const Tiavsirs *code : H->liavsirs)
                    codes.push_back(code->id);
            }
        }
        for (const Tkeypad *K : X->lkeypads) {
            for (const Tkeypadkey *key : K->lkeypadkeys)
                keys.push_back(key->id);
        }
        j["lcargas"] = loads;
        j["lambientes"] = ids(X->lambientes);
        j["liavs"] = ids(X->liavs);
        j["liavsirs"] = codes;
        j["lkeypads"] = ids(X->lkeypads);
        j["lkeypadkeys"] = keys;
        j["lcameras"] = ids(X->lcameras);
        json.push_back(j);
    }
    return json;
}

// Logs in as the target account and copies the source account into it, as the import
// dialog does; with --dry-run only downloads and prints what would be copied.
int runAccountImport(CommandContext &context)
{
    const QString user = context.option(u"--user"_s);
    const QString fromUser = context.option(u"--from-user"_s);
    if (user.isEmpty() || !context.flag(u"--password"_s) || fromUser.isEmpty() ||
        !context.flag(u"--from-password"_s))
        throw CommandError("account import needs --user, --password, --from-user and "
                           "--from-password");
    const bool dryRun = context.flag(u"--dry-run"_s);

    // The upload is journaled: a killed or failed import goes on with `pending upload`.
    const std::unique_ptr<PageSession> account = PageSession::login(context);
    NoImportView view;
    // Passing &PageSession::trace sends the workflow's trace lines to stderr.
    ImportWorkflow import(account->accountClient(), account->session(), account->journal(),
                          account->ui(), view, &PageSession::trace);
    const ImportWorkflow::Result result =
        import.importConfiguration(fromUser, context.option(u"--from-password"_s), dryRun);
    // Every outcome is settled here. Failures throw, a dry run prints counts only, and Copied
    // breaks out to print counts with ids.
    switch (result.outcome) {
    case ImportWorkflow::Outcome::UserNotFound:
        // Uses the program's message when it has one, otherwise an English fallback.
        throw CommandError(toStd(LB_USUARIO_NAO_ENCONTRADO.isEmpty() ? u"source user not found"_s
                                                                     : LB_USUARIO_NAO_ENCONTRADO));
    case ImportWorkflow::Outcome::DownloadFailed:
        throw CommandError("the source account could not be downloaded");
    case ImportWorkflow::Outcome::UploadFailed: {
        // The partial result is printed before throwing, so stdout still records what reached the
        // target account.
        nlohmann::ordered_json json = summaryJson(result.summary, true);
        json["new_ids"] = newIdsJson(*import.tempbancodados());
        printJson(json);
        throw CommandError("the upload stopped before the end; the counts above were copied");
    }
    case ImportWorkflow::Outcome::Downloaded:
        printJson(summaryJson(result.summary, false));
        return 0;
    case ImportWorkflow::Outcome::Copied:
        break;
    }
    nlohmann::ordered_json json = summaryJson(result.summary, true);
    json["new_ids"] = newIdsJson(*import.tempbancodados());
    printJson(json);
    return 0;
}

int runAccount(CommandContext &context)
{
    // With no argument, value(0) gives an empty string, which ends in the usage error.
    const QString sub = context.args.value(0);
    if (sub == u"dump"_s)
        return runAccountDump(context);
    if (sub == u"import"_s)
        return runAccountImport(context);
    throw CommandError("usage: account dump --user U --password P [--centrals all|MAC...] | "
                       "account import --user U --password P --from-user SU --from-password SP "
                       "[--dry-run]");
}

} // namespace

KIVOCTL_COMMAND("account",
                "log in and print the account database: account dump --user U --password P "
                "[--centrals all|MAC...]; copy another account into it: account import --user U "
                "--password P --from-user SU --from-password SP [--dry-run]",
                runAccount);
