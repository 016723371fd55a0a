#pragma once

#include <QObject>

// Tells whoever shows the session what changed in it, so that each page refreshes what it
// shows itself instead of being refreshed by the page that made the change. Main thread.
class SessionChanges : public QObject
{
    Q_OBJECT
signals:
    // An account was logged in and downloaded.
    void accountLoggedIn();
    // The account's parameters or the full mode changed.
    void parametersChanged();
    // The account's centrals or their state on the LAN changed.
    void centralsChanged();
    // The devices of the current central changed, or another central was opened.
    void devicesChanged();
    // The configurations of the centrals marked for it were read for sending: whether any
    // of those centrals is on the LAN to take its configuration.
    void configurationsReadyToSend(bool anyOnLan);
};
