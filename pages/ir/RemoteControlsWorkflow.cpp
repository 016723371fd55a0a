/*
 * Manages the remote controls of the session's current IR blaster. It builds the title with a code
 * count and filters the tiles, adds a remote record, and opens a remote by making it current. It
 * deletes a remote together with its codes, and sends the delete-all command with optional marking
 * of records. Deletions go through markForRemoval: uploaded records are marked and kept,
 * never-uploaded ones are removed, and the tiles are rebuilt after a delay.
 */
#include "pages/ir/RemoteControlsWorkflow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "lan/CentralCommands.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/devices/DevicesWorkflow.h"
#include "pages/ir/IrLimits.h"
#include "pages/ir/IrPageViews.h"
#include "pages/ir/IrRecordRemoval.h"

using namespace Qt::StringLiterals;

RemoteControlsWorkflow::RemoteControlsWorkflow(PageServices services, RemoteControlsView &view)
    : m_services(std::move(services)), m_view(view)
{}

Tiavs *RemoteControlsWorkflow::blaster() const
{
    return m_services.session.current_iav;
}

QString RemoteControlsWorkflow::title() const
{
    // The IR codes of every remote control of the blaster not marked for deletion (new
    // codes count).
    int codes = 0;
    if (const Tiavs *iav = blaster()) {
        for (int i = 0; i < iav->liavscanais.Count(); ++i) {
            const auto &irs = iav->liavscanais.Items(i)->liavsirs;
            for (int j = 0; j < irs.Count(); ++j) {
                // Counting id >= 0 includes new (id 0) and uploaded codes and skips marked ones,
                // whatever modificado says. Example: 3 uploaded, 1 new and 1 marked give 4.
                if (irs.Items(j)->id >= 0)
                    ++codes;
            }
        }
    }
    return LB_CONTROLES_REMOTOS + u" - "_s + LB_CODIGOS_IR + QString::number(codes);
}

int RemoteControlsWorkflow::liveRemoteCount() const
{
    int count = 0;
    if (const Tiavs *iav = blaster()) {
        for (const Tiavscanais *remote : iav->liavscanais)
            count += IrLimits::live(remote) ? 1 : 0;
    }
    return count;
}

QList<Tiavscanais *> RemoteControlsWorkflow::remotesForTiles(const QString &search) const
{
    QList<Tiavscanais *> shown;
    const Tiavs *iav = blaster();
    if (!iav)
        return shown;
    const bool all = DevicesWorkflow::showsAll(search);
    const QString wanted = search.trimmed().toLower();
    for (Tiavscanais *remote : iav->liavscanais) {
        if (!IrLimits::live(remote))
            continue;
        if (all || remote->nome.trimmed().toLower().contains(wanted))
            shown.append(remote);
    }
    return shown;
}

Tiavscanais *RemoteControlsWorkflow::addNewCanal()
{
    Tiavs *iav = blaster();
    TBancoDados *db = m_services.session.current_bancodados();
    if (!iav || !db)
        return nullptr;
    const int before = iav->liavscanais.Count();
    // The name uses the live remote count plus one: with 2 live remotes and 1 marked, the new
    // remote gets 3.
    const int live = liveRemoteCount();
    Tiavscanais *remote = db->addIrChannel(iav);
    remote->id = 0;
    remote->iavs_id = iav->id;
    remote->icones_id = NewRemoteIcon;
    remote->nome = STR_CANAL_NOVO + QString::number(live + 1) + u' ' + LB_DE + u' ' + iav->nome;
    // numero is the record count before the addition, marked records included; with 3 records it
    // is 3.
    remote->numero = before;
    remote->quantidade = 0;
    remote->modificado = true;
    // Scrolling to the end brings the new tile into view.
    m_view.makeScrollBoxIAVsCanais(true);
    m_services.traceLine(u"added new channel"_s);
    return remote;
}

void RemoteControlsWorkflow::ScrollBoxIAVsCanaisOnClick(Tiavscanais *remote)
{
    m_services.session.current_canal = remote;
    m_view.openIrCodes();
}

void RemoteControlsWorkflow::ApagaItemCanal(Tiavscanais *remote)
{
    Session &session = m_services.session;
    Tiavs *iav = remote->iav_pai;
    session.current_iav = iav;
    // Read before markForRemoval negates the remote's id.
    const bool uploaded = remote->id > 0;
    for (int i = remote->liavsirs.Count() - 1; i >= 0; --i) {
        // A remote control never uploaded takes its codes with it; an uploaded one
        // leaves them marked for the account's deletion as well.
        if (markForRemoval(remote->liavsirs.Items(i)) || !uploaded)
            remote->liavsirs.Delete(i);
    }
    // An uploaded remote stays in the blaster's list, marked, and leaves the tiles because live
    // excludes it.
    if (markForRemoval(remote) && iav)
        iav->liavscanais.Remove(remote);
    // An uploaded remote stays current because its record remains; only a removed remote stops
    // being current.
    if (session.current_canal == remote && !uploaded)
        session.current_canal = nullptr;
    m_services.traceLine(u"deleting iavs_channels: "_s + remote->nome);
    // The tiles are rebuilt and ptodelete is cleared only after RebuildAfterDeleteMs.
    m_services.pacer.later(RebuildAfterDeleteMs, [this] {
        m_view.makeScrollBoxIAVsCanais(false);
        m_services.session.ptodelete = nullptr;
    });
}

const TDispositivos *RemoteControlsWorkflow::blasterDevice() const
{
    const Tiavs *iav = blaster();
    if (!iav || !iav->central_pai)
        return nullptr;
    for (const TDispositivos *device : iav->central_pai->ldispositivos) {
        // Takes the first live device of tipo 4 on the blaster's central whose mac equals the
        // blaster's.
        if (device->id >= 0 && device->tipo == 4 && device->mac == iav->mac)
            return device;
    }
    return nullptr;
}

QString RemoteControlsWorkflow::centralIp() const
{
    const TCentral *central = m_services.session.current_central;
    return central ? central->IP : QString();
}

void RemoteControlsWorkflow::deleteAll(const TDispositivos *device, bool alsoRecords)
{
    if (!device)
        return;
    m_services.link.sendCommand(CentralCommands::deleteAllIr(device->mac, device->tipo),
                                device->central_pai ? device->central_pai->IP : centralIp());
    // Records are marked only when asked and when the device has a central on which to look up its
    // blaster.
    if (!alsoRecords || !device->central_pai)
        return;
    Tiavs *iav = nullptr;
    for (Tiavs *candidate : device->central_pai->liavs) {
        // The first live blaster record with the device's mac.
        if (candidate->id >= 0 && candidate->mac == device->mac) {
            iav = candidate;
            break;
        }
    }
    if (!iav)
        return;
    for (int r = iav->liavscanais.Count() - 1; r >= 0; --r) {
        Tiavscanais *remote = iav->liavscanais.Items(r);
        for (int i = remote->liavsirs.Count() - 1; i >= 0; --i) {
            // Only never-uploaded codes are deleted; uploaded ones are marked, and the remotes
            // themselves stay as they are.
            if (markForRemoval(remote->liavsirs.Items(i)))
                remote->liavsirs.Delete(i);
        }
    }
}
