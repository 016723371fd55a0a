#pragma once

#include <QString>

// The remembered login in section "SIST" of the user's Sistema.ncs (see writableFile:
// beside the program, or in the user's data folder when the program folder is shared).
// Only the password's digest is ever stored, never the password itself.
struct RememberedLogin
{
    bool bSavedUser = false;
    QString sUsuario; // as stored, untrimmed; empty unless bSavedUser
    QString sSenha;
};

// Reads "use_saved_user" and, when it is set, "saved_user" and "saved_pass".
RememberedLogin readRememberedLogin();

// Written at every login: when remember is set, the user name and the digest; otherwise
// both keys become one blank. False when Sistema.ncs cannot be written.
bool saveRememberedLogin(bool remember, const QString &userName, const QString &passwordDigest);
