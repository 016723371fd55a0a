#pragma once

#include "app/IniFile.h"

#include <QString>

// The one settings-file handle of the program. At most one settings file is open at a
// time: each user opens it with one of the Create functions, reads or writes, and calls
// FreeIni before returning, so no settings file stays open across user interaction.
// Used on the main thread only.
extern IniFile *ArqIni;

IniFile *CreateIniSistema();          // Sistema.ncs
IniFile *CreateIniLanguage();         // languages.ncs
IniFile *CreateIniLanguageSelector(); // langSelect.ncs
// The Sistema.ncs that the program writes to (see writableFile): the one beside the
// program while that folder is the user's, else one in the user's data folder that holds
// only what the program wrote.
IniFile *CreateIniUserSistema();
void FreeIni();

// Read a key of the open settings file into the variable, with the variable's current
// value as the default: a missing key (or no open file) leaves it unchanged.
void LerIniFile(int &variable, const QString &section, const QString &key);
void LerIniFile(QString &variable, const QString &section, const QString &key);
void LerIniFile(bool &variable, const QString &section, const QString &key);
