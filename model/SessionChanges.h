#pragma once

#include <QObject>

// Tells whoever shows the session what changed in it, so that each page refreshes what it
// shows itself instead of being refreshed by the page that made the change. Main thread.
class SessionChanges : public QObject
{
    Q_OBJECT
signals:
    // The account's parameters or the full mode changed.
    void parametersChanged();
    // The account's centrals or their state on the LAN changed.
    void centralsChanged();
    // The devices of the current central changed, or another central was opened.
    void devicesChanged();
};
