#include "tools/kivoctl/Command.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "app/UserInteraction.h"
#include "cloud/HttpClient.h"
#include "cloud/Login.h"
#include "cloud/ServerRegion.h"
#include "cloud/SoapClient.h"
#include "cloud/SoapTransport.h"
#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/AccountJson.h"

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

// Message boxes of the login become the command's error: the last one is kept, with the
// reason the last exception trace line gave for it. The wait pop-up shows nothing.
class DumpInteraction final : public UserInteraction
{
public:
    MessageAnswer showMessage(const QString &text, MessageIcon, MessageButtons,
                              const QString &) override
    {
        lastMessage = text;
        return MessageAnswer::Ok;
    }
    void showWait(const QString &) override {}
    void closeWait() override {}

    QString lastMessage;
};

// The account service the program would use: the --server base, else the region choice
// with the settings' addresses.
QString accountWsdl(const CommandContext &context, const StartupSettings &settings,
                    HttpClient &http)
{
    if (!context.serverBase.isEmpty())
        return accountWsdlLocation(context.serverBase, settings.bHomologacao);
    RegionSettings region;
    region.bases = readServerBases();
    region.using_china = settings.using_china;
    region.bHomologacao = settings.bHomologacao;
    SleepingPacer pacer;
    return chooseServerRegion(
               [&http](const QUrl &url) { return http.get(url); }, region, pacer,
               [](const QString &line) { std::cerr << "trace: " << toStd(line) << "\n"; })
        .accountWsdl;
}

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
    for (const QString &mac : chosen) {
        TCentral *found = nullptr;
        for (TCentral *central : db.lcentrais) {
            if (central->mac.compare(mac, Qt::CaseInsensitive) == 0)
                found = central;
        }
        if (!found)
            throw CommandError("the account has no central with MAC " + toStd(mac));
        centrals.append(found);
    }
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

    setProgramFolder(context.programDir);
    const StartupSettings settings = readStartupSettings();
    TranslateMessages(settings.lang);

    auto http = std::make_shared<HttpClient>();
    SoapClient client(std::make_shared<HttpSoapTransport>(http));
    client.setWsdlLocation(accountWsdl(context, settings, *http));

    DumpInteraction ui;
    QString reason; // the last exception a trace line reported
    LoginServices services;
    services.HTTPRIO1 = &client;
    services.ui = &ui;
    // Trace lines stay on this machine: they go to stderr only.
    services.trace = [&reason](const QString &line) {
        std::cerr << "trace: " << toStd(line) << "\n";
        if (line.startsWith(u"Exception: "_s))
            reason = line.mid(11);
    };
    services.programFolder = programFolder();
    services.software_type = settings.sistema;
    services.language = settings.lang;
    LoginHooks hooks;
    hooks.userNameText = [&user] { return user; };
    hooks.passwordText = [&password] { return password; };
    LoginSession session;
    AccountLogin login(services, hooks, session);

    const auto failure = [&]() -> CommandError {
        QString text = ui.lastMessage.isEmpty() ? u"login failed"_s : ui.lastMessage;
        if (!reason.isEmpty())
            text += u": "_s + reason;
        return CommandError(toStd(text));
    };
    switch (login.send_login()) {
    case LoginResult::LoggedIn:
        break;
    case LoginResult::InvalidUser:
        throw CommandError(toStd(MSG_USUARIO_SENHA_INVALIDO.isEmpty()
                                     ? u"invalid user name or password"_s
                                     : MSG_USUARIO_SENHA_INVALIDO));
    case LoginResult::WrongBrand:
    case LoginResult::Failed:
        throw failure();
    }

    TBancoDados &db = *login.current_bancodados();
    for (TCentral *central : centralsToDownload(db, chosen)) {
        const int ucl_id = userCentralLocalId(*central, session.Id_Usuario);
        if (!login.downloads().makeCentral(ucl_id, central))
            throw failure();
    }
    printJson(accountToJson(db));
    return 0;
}

} // namespace

KIVOCTL_COMMAND("account",
                "log in and print the account database: account dump --user U --password P "
                "[--centrals all|MAC...]",
                runAccountDump);
