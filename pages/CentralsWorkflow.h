#pragma once

#include "pages/PageContext.h"

#include <QList>
#include <QString>

#include <functional>

class TBancoDados;
class TCentral;
class TIdObject;

// What the centrals page does with the account's records, without widgets: the discovery
// pass, matching each answer to the account or attaching a new central with its default
// devices, the firmware availability check per answer, opening, deleting, renaming and
// ordering centrals. The window (or kivoctl) supplies the LAN, the downloads and the
// page changes through the hooks and shows the tiles that centralsForTiles() lists.
// Everything runs on the main thread.
class CentralsWorkflow
{
public:
    struct Hooks
    {
        // Sends the discovery broadcast (TMainKivo::FindUDPMessage).
        std::function<void()> sendDiscovery;
        // The availability check of a newer firmware for a central that answered:
        // reversed MAC text, minor, major, firmware system code, the central's IP.
        std::function<bool(const QString &mac, int minor, int major, int produto,
                           const QString &ip)>
            firmwareCheck;
        // Downloads a central's configuration through its user-central link
        // (CentralDownload::makeCentralLogin); false when it failed.
        std::function<bool(int ucl_id, TCentral *central, TCentral *current_central)>
            makeCentralLogin;
        // Page side: destroy every tile, rebuild them, open the devices page (after it
        // has been built) or the configuration page, set the window caption.
        std::function<void()> destroyTiles;
        std::function<void()> makeScrollBoxCentrais;
        std::function<void()> openDevicesPage;
        std::function<void()> openConfigurationPage;
        std::function<QString()> caption;
        std::function<void(const QString &)> setCaption;
        // A random number 0..254 for the indice of a new central; unset: a real one.
        std::function<int()> randomIndice;
    };

    CentralsWorkflow(PageContext context, Hooks hooks);

    // The run's settings; the window refreshes them when they change (login, full mode).
    PageContext &context() { return m_ctx; }

    TBancoDados *current_bancodados = nullptr;
    TBancoDados *old_bancodados = nullptr;
    TCentral *current_central = nullptr;
    TCentral *old_central = nullptr;
    TCentral *central_update = nullptr; // target of the tile context menu
    TCentral *ptodelete = nullptr;
    QString appTitle;
    int C = 0; // discovery answers processed since login
    bool bExisteFirmwareNovo = false;

    // The login's values: the logged-in user and its name for the firmware check.
    int Id_Usuario = 0;
    QString Nome_Usuario;

    // A new login: the account database and the answer count start afresh.
    void loggedIn(TBancoDados *database, int idUsuario, const QString &nomeUsuario);

    // One discovery pass: clear the found flags, send the broadcast, wait 200 ms. The
    // caller keeps the event loop running for the answers, then rebuilds the tiles.
    void reconhecer_central();
    void iniciar_tabela_central();

    // One discovery answer (main thread).
    void add_New_Central(const QString &mac, const QString &ip, const QString &versao,
                         const QString &nome);

    // The centrals to show, in list order, after dropping the one just deleted; and the
    // count that decides the right arrow (centrals with id 0 or more).
    QList<TCentral *> centralsForTiles();
    int liveCentralCount() const;

    // Double click on a tile.
    void ScrollBoxCentraisItensOnClick(TCentral *central);
    // The tile's delete marker.
    void ApagaItemCentral(TCentral *central);
    // The tile's name editor was committed: the new name is uploaded at once.
    void renameCentral(TCentral *central, const QString &nome);
    // The order dialog's "OK".
    void setOrdem(TCentral *central, int ordem);

    // Default name of a new central for the software type.
    static QString getNomeCentral(const QString &sistema);
    // Position of the central with exactly this MAC text, or -1.
    int getIndexByMac(const QString &mac) const;

private:
    TCentral *attachNewCentral(const QString &mac, const QString &ip, const QString &versao);
    bool drawIndice(int &indice) const;
    // Uploads one record; a failed call or a refusal (answer 0) is shown as the sync
    // error and answers false.
    bool upload(TIdObject *record);
    void reportSyncError();
    void checkFirmware(TCentral *central);
    void call(const std::function<void()> &hook) const
    {
        if (hook)
            hook();
    }

    PageContext m_ctx;
    Hooks m_hooks;
};
