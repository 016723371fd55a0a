#pragma once

#include "pages/PageServices.h"

#include <QList>
#include <QString>

class RemoteControlsView;
class TDispositivos;
class Tiavs;
class Tiavscanais;

// The remote controls page without widgets: the remote controls of the session's current
// IR blaster (current_iav), adding, opening and deleting one, the name filter, and the
// delete-all command. Main thread.
class RemoteControlsWorkflow
{
public:
    static constexpr int TilesWithoutArrow = 4;
    static constexpr int RebuildAfterDeleteMs = 300;
    static constexpr int NewRemoteIcon = 9;

    RemoteControlsWorkflow(PageServices services, RemoteControlsView &view);

    Tiavs *blaster() const;
    // "CONTROLES REMOTOS - CÓDIGOS IR" and the blaster's count of live codes.
    QString title() const;
    int liveRemoteCount() const;
    QList<Tiavscanais *> remotesForTiles(const QString &search = {}) const;

    Tiavscanais *addNewCanal();
    void ScrollBoxIAVsCanaisOnClick(Tiavscanais *remote);
    void ApagaItemCanal(Tiavscanais *remote);

    // The live IR blaster device of the page's blaster (its central's device at the same
    // address), whichever way the page was reached; none without one.
    const TDispositivos *blasterDevice() const;
    // "SIM" of the delete-all dialog: asks the central to erase every code of the IR
    // blaster device; with alsoRecords the codes of its IR blaster record go as well.
    void deleteAll(const TDispositivos *device, bool alsoRecords);

private:
    QString centralIp() const;

    PageServices m_services;
    RemoteControlsView &m_view;
};
