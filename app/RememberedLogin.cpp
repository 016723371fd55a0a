#include "app/RememberedLogin.h"

#include "app/ArqIni.h"
#include "app/SistemaSettings.h"

using namespace Qt::StringLiterals;

RememberedLogin readRememberedLogin()
{
    using namespace SettingsKeys;
    RememberedLogin login;
    CreateIniUserSistema();
    LerIniFile(login.bSavedUser, SIST, use_saved_user);
    if (login.bSavedUser) {
        LerIniFile(login.sUsuario, SIST, saved_user);
        LerIniFile(login.sSenha, SIST, saved_pass);
    }
    FreeIni();
    return login;
}

bool saveRememberedLogin(bool remember, const QString &userName, const QString &passwordDigest)
{
    using namespace SettingsKeys;
    IniFile *ini = CreateIniUserSistema();
    bool written = ini->writeBool(SIST, use_saved_user, remember);
    written = ini->writeString(SIST, saved_user, remember ? userName : u" "_s) && written;
    written = ini->writeString(SIST, saved_pass, remember ? passwordDigest : u" "_s) && written;
    FreeIni();
    return written;
}
