#pragma once

#include "app/IniTable.h"
#include "app/ServerBases.h"

#include <QString>
#include <QStringList>

// Section and key names of the settings files. Every key of section "SIST" is listed
// with its type and the default it has when the file or the key is missing.
namespace SettingsKeys {
inline const QString SIST = QStringLiteral("SIST");
inline const QString software_type = QStringLiteral("software_type");           // string, ""
inline const QString limit_channel_mvx = QStringLiteral("limit_channel_mvx");   // integer, 0
inline const QString use_pre_wizard_mvx = QStringLiteral("use_pre_wizard_mvx"); // bool, false
inline const QString using_china = QStringLiteral("using_china");               // bool, false
inline const QString system_type = QStringLiteral("system_type");               // integer, 0
inline const QString homologation = QStringLiteral("homologation");             // bool, false
inline const QString use_saved_user = QStringLiteral("use_saved_user");         // bool, false
inline const QString saved_user = QStringLiteral("saved_user");                 // string, ""
inline const QString saved_pass = QStringLiteral("saved_pass");                 // string, ""
// Service calls a download may have under way at once (1 to 8; 1: one after the other).
inline const QString cloud_connections = QStringLiteral("cloud_connections"); // integer, 8

// langSelect.ncs: the language number, integer, 0.
inline const QString LANG = QStringLiteral("LANG");
inline const QString ID = QStringLiteral("ID");
} // namespace SettingsKeys

// True exactly for 1 (so "system_type" = 2 is not full mode).
bool IntToBool(int value);

struct RememberedLogin;

// The application-wide values of the settings files, read once at start-up and passed
// to whoever needs them; nothing reads the files again. Only the remembered login is
// made anew, when the program writes it.
struct StartupSettings
{
    QString sistema; // software type: "0" Kivo, "1" Celora, anything else no brand look
    int limit_channel_mvx = 0;
    bool use_pre_wizard_mvx = false;
    bool using_china = false;
    quint16 lang = 0; // language number
    int tipoVersao = 0;
    // Full (technician) mode at start-up.
    bool fullMode() const { return IntToBool(tipoVersao); }
    bool bHomologacao = false;
    int cloud_connections = 8;
    bool bSavedUser = false;
    QString sUsuario; // remembered login as stored; read only when bSavedUser
    QString sSenha;
    QString Nome_Usuario; // the same, trimmed: the login's user name and password digest
    QString Senha_Usuario;
    ServerBases servers = defaultServerBases(); // section "SERVERS"
    // Sistema.ncs as read, where the brands' picture keys are looked up (see BrandImages).
    IniTable brandPictures;
    // What the settings files hold that reading skipped (damaged lines, values that are
    // not numbers), one text each naming the file; the defaults stand in for it.
    QStringList ignored;
};

// Reads Sistema.ncs and langSelect.ncs of the program folder and the user's Sistema.ncs,
// each once.
StartupSettings readStartupSettings();

// The settings with another remembered login.
StartupSettings withRememberedLogin(StartupSettings settings, const RememberedLogin &login);

// The language number of langSelect.ncs, taken as a 16-bit unsigned number.
quint16 readSelectedLanguage();
