/*
 * Helpers shared by the commands that log in. One builds an AccountLogin from the startup settings
 * and the program folder. The others turn MAC addresses from the command line into the account's
 * central records, failing with a CommandError when one is not found.
 */
#include "tools/kivoctl/CommandLogin.h"

#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/Command.h"

using namespace Qt::StringLiterals;

std::unique_ptr<AccountLogin> makeCommandLogin(SoapClient &client, UserInteraction &ui,
                                               Session &session, const StartupSettings &settings,
                                               LoginView &credentials, TraceFunction trace)
{
    // Only the SOAP client and the interaction are given at construction; the trace, folder,
    // software type, language and cloud connections are filled in afterwards from the arguments
    // and settings.
    LoginServices services{.HTTPRIO1 = client, .ui = ui};
    services.trace = std::move(trace);
    services.programFolder = programFolder();
    services.software_type = settings.sistema;
    services.language = settings.lang;
    services.cloudConnections = settings.cloud_connections;
    return std::make_unique<AccountLogin>(services, credentials, session);
}

TCentral &requireCentral(const TBancoDados &db, const QString &mac)
{
    // A linear search in the account's order; if two centrals shared a MAC, the first one would
    // win.
    for (TCentral *central : db.lcentrais) {
        if (central->mac.compare(mac, Qt::CaseInsensitive) == 0)
            return *central;
    }
    throw CommandError("the account has no central with MAC " + toStd(mac));
}

QList<TCentral *> chosenCentrals(const CommandContext &context, const TBancoDados &db)
{
    QList<TCentral *> centrals;
    const qsizetype at = context.args.indexOf(u"--centrals"_s);
    // An absent option, or "all" right after it, selects every central. Otherwise the MACs run
    // until the next --option, e.g. "--centrals AA BB --user x" gives AA and BB.
    if (at < 0 || context.args.value(at + 1) == u"all"_s) {
        for (TCentral *central : db.lcentrais)
            centrals.append(central);
        return centrals;
    }
    for (qsizetype i = at + 1; i < context.args.size() && !context.args.at(i).startsWith(u"--"_s);
         ++i)
        centrals.append(&requireCentral(db, context.args.at(i)));
    // Reached when --centrals is the last argument or is directly followed by another option.
    if (centrals.isEmpty())
        throw CommandError("--centrals needs \"all\" or one or more MAC addresses");
    return centrals;
}
