#pragma once

#include "model/LoginSession.h"
#include "model/SessionChanges.h"
#include "model/SessionDefaults.h"
#include "model/TParametros.h"

#include <memory>

class ChangeJournal;
class TBancoDados;
class TCameraJSONRecognized;
class TCentral;
class TDispositivos;
class TIdObject;
class Tiavs;
class Tiavscanais;
class Tiavsirs;

// One run's account and what the user has selected in it. The window, the pages, the LAN
// link, the transfer and kivoctl all read this one object by reference and keep no copy
// of its pointers, so a new login or a new selection is seen everywhere at once.
//
// Ownership: the session owns the account database in use and the one of the login
// before; records of the previous login that a page may still point at stay valid until
// the next login. Everything here is read and written on the main thread only.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The account database in use; null before the first login.
    TBancoDados *current_bancodados() const { return m_current.get(); }
    // The database of the login before; null before the second login.
    TBancoDados *old_bancodados() const { return m_old.get(); }

    // A new login: a fresh empty database becomes the current one, the current one is
    // kept as the old one and the one before it is freed unless it is held; the selection
    // is cleared.
    TBancoDados &newDatabase(SessionDefaults defaults);

    // Work that goes on using the account's records after the handler that started it has
    // returned (a background upload sweep) holds the current database until it ends: a
    // held database is never freed, and a new login is refused meanwhile.
    [[nodiscard]] std::shared_ptr<void> holdDatabase() const { return m_current; }
    bool databaseHeld() const;

    // Forgets every selected record.
    void clearSelection();

    // Who is logged in.
    LoginSession login;
    // What changed, for the pages that show it.
    SessionChanges changes;
    // The journal of pending changes of the account logged in; null when the run keeps
    // none or it cannot be written.
    ChangeJournal *journal = nullptr;
    // The account's feature parameters; all false until a login reads them.
    TParametros current_parametros;

    // The selection: the items the user has opened, and the one before.
    TCentral *current_central = nullptr;
    TCentral *old_central = nullptr;
    TDispositivos *current_dispositivo = nullptr;
    TDispositivos *old_dispositivo = nullptr;
    Tiavs *current_iav = nullptr;
    Tiavscanais *current_canal = nullptr;
    Tiavsirs *current_ir = nullptr;
    TCameraJSONRecognized *current_camera = nullptr;
    TCameraJSONRecognized *old_camera = nullptr;
    // The record whose deletion is pending; the list rebuilds clear it.
    TIdObject *ptodelete = nullptr;
    // The device registered last (the transfer's single-device path sends it).
    TDispositivos *dispositivoReconhecimento = nullptr;

private:
    std::shared_ptr<TBancoDados> m_current;
    std::shared_ptr<TBancoDados> m_old;
};
