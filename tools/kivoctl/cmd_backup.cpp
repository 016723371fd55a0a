/*
 * Runs the backup command, which runBackup dispatches to four subcommands. list, show and diff
 * read backup files with readBackupFile and print summaries or differences. save logs in,
 * downloads the chosen centrals, snapshots the database and writes a new backup into the program's
 * backups folder. readOrFail turns a BackupReadError into a CommandError for the subcommands that
 * take named files. list records such errors per file and goes on.
 */
#include "tools/kivoctl/Command.h"

#include "app/ProgramFolder.h"
#include "backup/BackupDiff.h"
#include "backup/BackupFileName.h"
#include "backup/BackupReader.h"
#include "backup/BackupSnapshot.h"
#include "backup/BackupSummary.h"
#include "backup/BackupWriter.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "tools/kivoctl/AccountDownload.h"
#include "tools/kivoctl/CommandLogin.h"

#include <QDir>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

Json readOrFail(const QString &path)
{
    try {
        return readBackupFile(path);
    } catch (const BackupReadError &error) {
        throw CommandError(error.what());
    }
}

// The backups of the program folder, oldest name first, each with its counts; a file
// that cannot be read is listed with the reason.
int runList(CommandContext &context)
{
    // The program folder is set first, from --program-dir or the context's folder, so that
    // programBackupsFolder resolves under it.
    setProgramFolder(context.option(u"--program-dir"_s, context.programDir));
    const QDir folder(programBackupsFolder());
    Json files = Json::array();
    // Only files with the backup extension are taken, sorted by file name, not by modification
    // time.
    const QStringList names =
        folder.entryList({u"*"_s + QLatin1String(backupFileExtension)}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        Json entry;
        entry["file"] = toStd(folder.filePath(name));
        try {
            const Json summary = summarizeBackup(readBackupFile(folder.filePath(name)));
            entry["user"] = summary["user"];
            entry["saved_at"] = summary["saved_at"];
            // Per-central counts are summed, so centrals with 3 and 5 devices give 8 devices.
            // Centrals and scenes are counted by array size.
            std::size_t devices = 0, loads = 0, keypads = 0;
            for (const Json &central : summary["centrals"]) {
                devices += central["devices"].get<std::size_t>();
                loads += central["loads"].get<std::size_t>();
                keypads += central["keypads"].get<std::size_t>();
            }
            entry["centrals"] = summary["centrals"].size();
            entry["devices"] = devices;
            entry["loads"] = loads;
            entry["keypads"] = keypads;
            entry["scenes"] = summary["scenes"].size();
        } catch (const BackupReadError &error) {
            entry["error"] = error.what();
        }
        files.push_back(std::move(entry));
    }
    Json out;
    out["folder"] = toStd(folder.path());
    out["backups"] = std::move(files);
    printJson(out);
    return 0;
}

int runShow(CommandContext &context)
{
    // args[0] is the subcommand, so the file is at index 1. A missing argument gives an empty
    // string and the usage error.
    const QString path = context.args.value(1);
    if (path.isEmpty())
        throw CommandError("usage: backup show FILE");
    printJson(summarizeBackup(readOrFail(path)));
    return 0;
}

int runDiff(CommandContext &context)
{
    const QString before = context.args.value(1);
    const QString after = context.args.value(2);
    if (before.isEmpty() || after.isEmpty())
        throw CommandError("usage: backup diff A B");
    // Both files are read before the comparison, and an unreadable one stops the command with its
    // reason.
    printJson(diffBackups(readOrFail(before), readOrFail(after)));
    return 0;
}

// Logs in, downloads the chosen centrals as the configuration page's "AVANÇAR" does and
// writes the backup the program writes after it.
int runSave(CommandContext &context)
{
    const QString user = context.option(u"--user"_s);
    if (user.isEmpty() || !context.flag(u"--password"_s))
        throw CommandError("backup save needs --user and --password");
    const auto account =
        DownloadedAccount::download(context, user, context.option(u"--password"_s), {});
    TBancoDados &db = account->database();
    // Every chosen central is downloaded into db before the snapshot, so the backup holds their
    // contents.
    for (TCentral *central : chosenCentrals(context, db))
        account->downloadCentral(*central);
    const BackupSnapshot snapshot = takeBackupSnapshot(
        db, account->session().login, QDateTime::currentDateTime(), systemDateSeparator());
    const BackupResult result = writeBackupFile(snapshot, programBackupsFolder());
    // A write failure becomes an error carrying the target path and the writer's reason. On
    // success, only the path is printed.
    if (!result.written)
        throw CommandError(
            toStd(u"the backup could not be written to "_s + result.path + u": "_s + result.error));
    Json out;
    out["path"] = toStd(result.path);
    printJson(out);
    return 0;
}

int runBackup(CommandContext &context)
{
    const QString sub = context.args.value(0);
    if (sub == u"list"_s)
        return runList(context);
    if (sub == u"show"_s)
        return runShow(context);
    if (sub == u"diff"_s)
        return runDiff(context);
    if (sub == u"save"_s)
        return runSave(context);
    throw CommandError("usage: backup list [--program-dir DIR] | backup show FILE | backup diff "
                       "A B | backup save --user U --password P [--centrals all|MAC...]");
}

} // namespace

KIVOCTL_COMMAND("backup",
                "local backups: backup save --user U --password P [--centrals all|MAC...] "
                "(download like the configuration page and write one) | list [--program-dir "
                "DIR] | show FILE | diff A B (added, removed and changed records)",
                runBackup);
