#pragma once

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

// The application-wide values that start-up reads from the settings files.
struct StartupSettings
{
    QString sistema; // software type: "0" Kivo, "1" Celora, anything else no brand look
    int limit_channel_mvx = 0;
    bool use_pre_wizard_mvx = false;
    bool using_china = false;
    quint16 lang = 0; // language number
    int tipoVersao = 0;
    bool VersaoFull = false; // full (technician) mode
    bool bHomologacao = false;
    int cloud_connections = 8;
    bool bSavedUser = false;
    QString sUsuario; // remembered login as stored; read only when bSavedUser
    QString sSenha;
    QString Nome_Usuario; // the same, trimmed: the login's user name and password digest
    QString Senha_Usuario;
    // What the settings files hold that reading skipped (damaged lines, values that are
    // not numbers), one text each naming the file; the defaults stand in for it.
    QStringList ignored;
};

// Reads every value start-up needs, each file opened only for its reads.
StartupSettings readStartupSettings();

// The language number of langSelect.ncs, taken as a 16-bit unsigned number.
quint16 readSelectedLanguage();
