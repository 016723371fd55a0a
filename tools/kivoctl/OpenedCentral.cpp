/*
 * Opens one central of the account for a command. It logs in, finds the central by its MAC in the
 * account and broadcasts a discovery. It then waits up to three seconds for the central's answer
 * to fill in its IP and firmware version, and downloads its configuration. The answer handler is
 * connected before findCentrals() broadcasts, and a central that stays inactive stops the command
 * before any download. Upload runs a full sync sweep after the journal has captured the command's
 * changes.
 */
#include "tools/kivoctl/OpenedCentral.h"

#include "cloud/CentralDownload.h"
#include "cloud/CentralSweep.h"
#include "cloud/RecordAccess.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "tools/kivoctl/CommandLogin.h"
#include "tools/kivoctl/LanOptions.h"

using namespace Qt::StringLiterals;

OpenedCentral::OpenedCentral(CommandContext &context)
{
    const QString mac = context.option(u"--central"_s);
    if (mac.isEmpty())
        throw CommandError("--central MAC is required");
    account = PageSession::login(context);
    central = &requireCentral(account->database(), mac);
    pages = std::make_unique<HeadlessPages>(context, *account);
    TCentral *c = central;
    // The link itself is the context object, so Qt drops the handler when the link is destroyed;
    // the lambda keeps a copy of the central pointer.
    QObject::connect(
        &pages->link(), &CentralLink::centralAnswered, &pages->link(),
        [c](const QString &answerMac, const QString &ip, const QString &versao, const QString &) {
            // The central may write its MAC in another case than the account stores it.
            if (answerMac.compare(c->mac, Qt::CaseInsensitive) != 0)
                return;
            c->IP = ip;
            c->versao_firmware = versao;
            c->ativo = true;
        });
    pages->link().findCentrals();
    runEventsFor(3000, [c] { return c->ativo; });
    if (!central->ativo)
        throw CommandError("the central did not answer on the LAN");
    // The download is keyed by the local id of the link between this user and the central.
    const int link = userCentralLocalId(*central, account->session().Id_Usuario);
    if (!account->downloads().makeCentralLogin(link, central, central))
        throw CommandError("the central's configuration could not be downloaded");
    account->runSession().current_central = central;
}

void OpenedCentral::upload()
{
    uploadCentral(*account, *central);
}

void uploadCentral(PageSession &account, TCentral &central)
{
    account.captureChanges();
    CentralSweep sweep(account.sync(), RecordAccess(), &PageSession::trace,
                       CentralSweep::Texts::SyncAll);
    sweep.setConnections(account.downloads().connections());
    // run() returns an empty value on success; any failure's message becomes the command's
    // one-line error.
    if (const auto failure = sweep.run(&central))
        throw CommandError(toStd(u"upload failed: "_s + failure->message));
}

int intOptionAtLeast(const CommandContext &context, const QString &name, int fallback, int min)
{
    bool ok = false;
    // An absent option parses the fallback's text, so a fallback below min throws too; e.g.
    // fallback 5 with min 1 passes, fallback 0 with min 1 throws.
    const int value = context.option(name, QString::number(fallback)).toInt(&ok);
    if (!ok || value < min)
        throw CommandError(toStd(name + u" wants a number of at least "_s + QString::number(min)));
    return value;
}
