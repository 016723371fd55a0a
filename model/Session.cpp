/*
 * Replaces the account databases on a new login and forgets the selection. Because both databases
 * are shared pointers, a holder keeps a database alive after the session lets it go.
 */
#include "model/Session.h"

#include "model/EstruturaDeDados.h"

Session::Session() = default;
Session::~Session() = default;

TBancoDados &Session::newDatabase(SessionDefaults defaults)
{
    clearSelection();
    // Overwriting m_old releases the database before it, which is freed only when no holder
    // remains.
    m_old = std::move(m_current);
    m_current = std::make_shared<TBancoDados>(defaults);
    return *m_current;
}

bool Session::databaseHeld() const
{
    // The session's own pointer counts one, so any higher count means a holdDatabase holder is
    // still alive.
    return m_current.use_count() > 1 || m_old.use_count() > 1;
}

void Session::clearSelection()
{
    current_central = nullptr;
    old_central = nullptr;
    current_dispositivo = nullptr;
    old_dispositivo = nullptr;
    current_iav = nullptr;
    current_canal = nullptr;
    current_ir = nullptr;
    current_camera = nullptr;
    old_camera = nullptr;
    ptodelete = nullptr;
    dispositivoReconhecimento = nullptr;
}
