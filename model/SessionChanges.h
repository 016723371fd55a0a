#pragma once

#include <QObject>
#include <QString>

// Tells whoever shows the session what changed in it, so that each page refreshes what it
// shows itself instead of being refreshed by the page that made the change. Main thread.
class SessionChanges : public QObject
{
    Q_OBJECT
signals:
    // A login succeeded and the account was downloaded, before the pages show it.
    void accountDownloaded();
    // The login is over and the centrals page shows the account.
    void loginFinished();
    // The account's parameters or the full mode changed.
    void parametersChanged();
    // The account's centrals or their state on the LAN changed.
    void centralsChanged();
    // The devices of the current central changed, or another central was opened.
    void devicesChanged();
    // The cameras of the current central changed, or another central was opened.
    void camerasChanged();
    // A registration or an update chose the user name, or the password, that the login
    // page's boxes show from now on.
    void loginUserChosen(const QString &user);
    void loginPasswordChosen(const QString &password);
    // The centrals on the LAN are to be looked for again: at once with the searching
    // pop-up, or, later, a second from now without it.
    void centralsSearchWanted(bool later);
    // The configurations of the centrals marked for it were read for sending: whether any
    // of those centrals is on the LAN to take its configuration.
    void configurationsReadyToSend(bool anyOnLan);
};
