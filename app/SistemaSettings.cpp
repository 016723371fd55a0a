#include "app/SistemaSettings.h"

#include "app/ArqIni.h"
#include "app/RememberedLogin.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Notes what the open settings file holds that reading skips: its damaged lines, and
// those of numberKeys in section whose value is not a number (the default is used).
void noteIgnored(QStringList &ignored, const QString &section, const QStringList &numberKeys)
{
    if (!ArqIni)
        return;
    const QString file = QFileInfo(ArqIni->path()).fileName();
    for (const QString &line : ArqIni->ignoredLines())
        ignored.append(u"%1: %2 ignored"_s.arg(file, line));
    for (const QString &key : numberKeys) {
        const QString raw = ArqIni->readString(section, key, {});
        if (!raw.isEmpty() && !IniFile::parseInteger(raw))
            ignored.append(
                u"%1: %2 \"%3\" is not a number; ignored"_s.arg(file, key, raw.left(40)));
    }
}

} // namespace

bool IntToBool(int value)
{
    return value == 1;
}

quint16 readSelectedLanguage()
{
    int lang = 0;
    CreateIniLanguageSelector();
    LerIniFile(lang, SettingsKeys::LANG, SettingsKeys::ID);
    FreeIni();
    // The number is kept as a 16-bit unsigned value: 65535 stays 65535, -1 becomes 65535.
    return static_cast<quint16>(lang);
}

StartupSettings readStartupSettings()
{
    using namespace SettingsKeys;
    StartupSettings s;

    CreateIniSistema();
    LerIniFile(s.sistema, SIST, software_type);
    LerIniFile(s.limit_channel_mvx, SIST, limit_channel_mvx);
    LerIniFile(s.use_pre_wizard_mvx, SIST, use_pre_wizard_mvx);
    LerIniFile(s.using_china, SIST, using_china);
    noteIgnored(s.ignored, SIST,
                {limit_channel_mvx, use_pre_wizard_mvx, using_china, system_type, homologation,
                 cloud_connections, use_saved_user});
    FreeIni();

    s.lang = readSelectedLanguage();
    CreateIniLanguageSelector();
    noteIgnored(s.ignored, LANG, {ID});
    FreeIni();

    CreateIniSistema();
    LerIniFile(s.tipoVersao, SIST, system_type);
    s.VersaoFull = IntToBool(s.tipoVersao);
    LerIniFile(s.bHomologacao, SIST, homologation);
    LerIniFile(s.cloud_connections, SIST, cloud_connections);
    FreeIni();

    const RememberedLogin login = readRememberedLogin();
    s.bSavedUser = login.bSavedUser;
    s.sUsuario = login.sUsuario;
    s.sSenha = login.sSenha;
    s.Nome_Usuario = login.sUsuario.trimmed();
    s.Senha_Usuario = login.sSenha.trimmed();
    return s;
}
