/*
 * Reads and writes the remembered login in the writable Sistema.ncs, which IniTable reads and
 * IniFile writes.
 */
#include "app/RememberedLogin.h"

#include "app/IniFile.h"
#include "app/IniTable.h"
#include "app/SistemaSettings.h"
#include "app/UserDataFolder.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString userSistema()
{
    return writableFile(u"Sistema.ncs"_s);
}

} // namespace

RememberedLogin readRememberedLogin()
{
    using namespace SettingsKeys;
    const IniTable file = IniTable::readFile(userSistema());
    RememberedLogin login;
    login.bSavedUser = file.readBool(SIST, use_saved_user, login.bSavedUser);
    // Name and digest are read only when the flag is set, so a pair left in the file stays unused
    // otherwise.
    if (login.bSavedUser) {
        login.sUsuario = file.readString(SIST, saved_user, login.sUsuario);
        login.sSenha = file.readString(SIST, saved_pass, login.sSenha);
    }
    return login;
}

bool saveRememberedLogin(bool remember, const QString &userName, const QString &passwordDigest)
{
    using namespace SettingsKeys;
    const QString path = userSistema();
    IniFile ini(path);
    bool written = ini.writeBool(SIST, use_saved_user, remember);
    // Each write is made even when an earlier one failed; written ends true only if all three
    // succeeded.
    written = ini.writeString(SIST, saved_user, remember ? userName : u" "_s) && written;
    written = ini.writeString(SIST, saved_pass, remember ? passwordDigest : u" "_s) && written;
    // The service takes the digest as the password: the file is its user's only.
    if (written)
        QFile::setPermissions(path, ownerOnlyFile);
    return written;
}
