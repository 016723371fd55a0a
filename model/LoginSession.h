#pragma once

#include <QString>

class Tusuario;

// Who is logged in, as the service sees it. The login fills it; every later call that
// needs the user's credentials or id reads it from here.
struct LoginSession
{
    QString Nome_Usuario; // the user name as typed
    // The password as sent to the service: normally the lower-case MD5 digest of the typed
    // password, the typed password itself for an account stored without digest, or the
    // remembered digest.
    QString Senha_Usuario;
    QString Senha_UsuarioNaoCrip; // the typed password, unchanged
    int Id_Usuario = 0;           // 0 while nobody is logged in or the login failed
    Tusuario *current_usuario = nullptr;
    QString usuario_log; // the user name, kept for the replacement dialogs
};
