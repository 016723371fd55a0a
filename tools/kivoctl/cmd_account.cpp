#include "tools/kivoctl/Command.h"

#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/AccountDownload.h"
#include "tools/kivoctl/AccountJson.h"
#include "tools/kivoctl/CommandLogin.h"

using namespace Qt::StringLiterals;

namespace {

// The MACs after --centrals, or "all" (also when the option is absent).
QStringList chosenCentrals(const CommandContext &context)
{
    const qsizetype at = context.args.indexOf(u"--centrals"_s);
    if (at < 0)
        return {u"all"_s};
    QStringList chosen;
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
    if (context.args.value(0) != u"dump"_s)
        throw CommandError("usage: account dump --user U --password P [--centrals all|MAC...]");
    const QString user = context.option(u"--user"_s);
    if (user.isEmpty() || !context.flag(u"--password"_s))
        throw CommandError("account dump needs --user and --password");
    const QString password = context.option(u"--password"_s);
    const QStringList chosen = chosenCentrals(context);

    const auto account = DownloadedAccount::download(context, user, password, {});
    TBancoDados &db = account->database();
    for (TCentral *central : centralsToDownload(db, chosen))
        account->downloadCentral(*central);
    printJson(accountToJson(db));
    return 0;
}

} // namespace

KIVOCTL_COMMAND("account",
                "log in and print the account database: account dump --user U --password P "
                "[--centrals all|MAC...]",
                runAccountDump);
