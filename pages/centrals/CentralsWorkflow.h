#pragma once

#include "pages/PageServices.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class CentralsCloud;
class CentralsView;
class TBancoDados;
class TCentral;
class TDispositivos;
class TIdObject;

// What the centrals page does with the account's records, without widgets: the discovery
// pass, matching each answer to the account or attaching a new central with its default
// devices, the firmware availability check per answer, opening, deleting, renaming and
// ordering centrals. The page (or kivoctl) shows what centralsForTiles() lists.
// Everything runs on the main thread.
class CentralsWorkflow
{
public:
    CentralsWorkflow(PageServices services, CentralsView &view, CentralsCloud &cloud);

    TCentral *central_update = nullptr; // target of the tile context menu
    QString appTitle;
    int C = 0; // discovery answers processed since login
    bool bExisteFirmwareNovo = false;
    // A random number 0..254 for the indice of a new central; unset: a real one.
    std::function<int()> randomIndice;

    // One discovery pass: clear the found flags, send the broadcast, wait 200 ms. The
    // caller keeps the event loop running for the answers, then rebuilds the tiles.
    void reconhecer_central();
    void iniciar_tabela_central();

    // One discovery answer (main thread).
    void add_New_Central(const QString &mac, const QString &ip, const QString &versao,
                         const QString &nome);

    // The centrals to show, in list order, after dropping the one just deleted and
    // without pending deletions; and the count that decides the right arrow (centrals
    // with id 0 or more). A search text (trimmed; empty or "*" shows all) keeps the
    // centrals whose name or MAC contains it, in any case.
    QList<TCentral *> centralsForTiles(const QString &search = {});
    int liveCentralCount() const;

    // Double click on a tile.
    void ScrollBoxCentraisItensOnClick(TCentral *central);
    // The tile's delete marker.
    void ApagaItemCentral(TCentral *central);
    // The tile's name editor was committed: the new name is uploaded at once.
    void renameCentral(TCentral *central, const QString &nome);
    // The order dialog's "OK".
    void setOrdem(TCentral *central, int ordem);
    // After an import: the centrals the account has gained on the service join the
    // database with their links, as the next login would list them, and the tiles are
    // rebuilt. The centrals already in memory stay as they are (changes and pending
    // deletions included). A failed call shows the sync error.
    void addNewAccountCentrals();

    // Default name of a new central for the software type.
    static QString getNomeCentral(const QString &sistema);
    // Position of the central with exactly this MAC text, or -1.
    int getIndexByMac(const QString &mac) const;

private:
    TBancoDados *database();
    TCentral *attachNewCentral(const QString &mac, const QString &ip, const QString &versao);
    // A device the central brings along (its radio transmitter, its IR blaster), uploaded
    // and then listed under the central; nothing when its upload failed.
    struct DefaultDevice
    {
        QString nome;
        int tipo;
        QString versao;
        int mac;
        int icones_id;
    };
    TDispositivos *attachDefaultDevice(TCentral *central, int linkId, const DefaultDevice &model);
    bool drawIndice(int &indice) const;
    // Uploads one record; a failed call or a refusal (answer 0) is shown as the sync
    // error and answers false.
    bool upload(TIdObject *record);
    void reportSyncError();
    void checkFirmware(TCentral *central);

    PageServices m_services;
    CentralsView &m_view;
    CentralsCloud &m_cloud;
    // The database the answer count belongs to: a new login starts the count afresh.
    const TBancoDados *m_countedFor = nullptr;
    // The firmware service's answers of this discovery pass, by MAC, version and address:
    // a central that answers again (a burst, a repeated broadcast) is not asked about twice.
    QHash<QString, bool> m_firmwareAnswers;
};
