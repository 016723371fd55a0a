#include "app/SistemaSettings.h"

#include "app/ArqIni.h"
#include "app/RememberedLogin.h"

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
    FreeIni();

    s.lang = readSelectedLanguage();

    CreateIniSistema();
    LerIniFile(s.tipoVersao, SIST, system_type);
    s.VersaoFull = IntToBool(s.tipoVersao);
    LerIniFile(s.bHomologacao, SIST, homologation);
    FreeIni();

    const RememberedLogin login = readRememberedLogin();
    s.bSavedUser = login.bSavedUser;
    s.sUsuario = login.sUsuario;
    s.sSenha = login.sSenha;
    s.Nome_Usuario = login.sUsuario.trimmed();
    s.Senha_Usuario = login.sSenha.trimmed();
    return s;
}
