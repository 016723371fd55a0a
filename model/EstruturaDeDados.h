#pragma once

// The in-memory account database: every record of one cloud account, its tables and the
// containment tree below each central.
//
// Ownership: a TBancoDados owns every record created for it and frees them all, and only,
// when it is destroyed. Tables (and fields ending in `_ref`) hold plain non-owning
// pointers, so a record taken out of its table stays valid for as long as its database
// lives, and nothing a record points at is ever freed through that record.
//
// Creating records: always through the database.
//   TCentral *c = db.addCentral();        // appended to db.lcentrais, bancodados_pai set
//   TDispositivos *d = db.addDevice(c);   // appended to c->ldispositivos, central_pai set
//   TCargas *l = db.addLoad(d);           // appended to d->lcargas, dispositivo_pai set
// Every add* appends to the one table where that record belongs under the given parent
// and sets the parent reference; nothing else is filled in (ids stay 0, `modificado`
// false: code that creates a record for upload sets `modificado` itself).
// `create<R>()` makes a record that belongs to the database but sits in no table yet,
// for callers that fill it first or append it elsewhere (the XML readers do this).

#include "model/AccountRecords.h"
#include "model/CameraRecords.h"
#include "model/CentralRecords.h"
#include "model/DeviceRecords.h"
#include "model/DimmerRecords.h"
#include "model/IrBlasterRecords.h"
#include "model/IrCodeDatabaseRecords.h"
#include "model/RoomAndWebControlRecords.h"
#include "model/SceneRecords.h"
#include "model/SessionDefaults.h"
#include "model/TParametros.h"
#include "model/Tabelas.h"

#include <memory>
#include <type_traits>
#include <vector>

class TBancoDados
{
public:
    explicit TBancoDados(SessionDefaults defaults = {});
    ~TBancoDados();
    TBancoDados(const TBancoDados &) = delete;
    TBancoDados &operator=(const TBancoDados &) = delete;

    // Defaults for new records: `Tcenas.user_id` and `Tusuario.def_lang`.
    SessionDefaults session;

    TabelaCentral lcentrais;
    TabelaIcones licones;
    TabelaGerador lgeradores;
    TabelaUserCentralLocal lusercentrallocals;
    TabelaUsuarios lusuarios;
    TabelaCenas lcenastemp; // the logged-in user's scenes; they belong to no central
    TileRef carousel_item;

    // A new record owned by this database, in no table and with no parent set.
    template <class R>
    R *create()
    {
        static_assert(std::is_base_of_v<TIdObject, R>);
        std::unique_ptr<R> record;
        if constexpr (std::is_constructible_v<R, const SessionDefaults &>)
            record = std::make_unique<R>(session);
        else
            record = std::make_unique<R>();
        R *raw = record.get();
        m_records.push_back(std::move(record));
        return raw;
    }

    // Records of the database itself.
    TCentral *addCentral();
    Tusuario *addUser();
    Tusercentrallocal *addUserCentralLink();
    Ticone *addIcon();
    Tgerador *addDeviceType();
    Tcenas *addUserScene(); // into lcenastemp: central_pai nullptr, bancodados_pai this

    // Records under a central.
    TDispositivos *addDevice(TCentral *central);
    Tkeypad *addKeypad(TCentral *central); // into lkeypads only
    Tcenas *addScene(TCentral *central);
    Tiavs *addIrBlaster(TCentral *central);
    TCameraJSONRecognized *addCamera(TCentral *central);
    TAmbiente *addRoom(TCentral *central);
    TControleWeb *addWebControl(TCentral *central);

    // Records deeper in the tree.
    TCargas *addLoad(TDispositivos *device);
    TcargasMonitoramento *addMonitoringChannel(TDispositivos *device);
    Tcenascargasblocos *addSceneStep(Tcenas *scene);
    Tiavscanais *addIrChannel(Tiavs *blaster);
    Tiavsirs *addIrCode(Tiavscanais *channel);
    Tkeypadkey *addKeypadKey(Tkeypad *keypad);
    Tsenhakey *addKeypadPassword(Tkeypad *keypad);
    TBotaoControleWeb *addWebControlButton(TControleWeb *control);

    // How many records this database has made (in tables or not).
    int recordCount() const { return static_cast<int>(m_records.size()); }

private:
    std::vector<std::unique_ptr<TIdObject>> m_records;
};
