/*
 * Keeps the single open settings file in a function-local unique_ptr and mirrors its raw pointer
 * in ArqIni. Each Create function replaces whatever file was open before, and FreeIni clears both.
 * The LerIniFile overloads read through ArqIni, so they always act on the file opened last and
 * leave the variable alone when none is open.
 */
#include "app/ArqIni.h"

#include "app/ProgramFolder.h"
#include "app/UserDataFolder.h"

#include <memory>

using namespace Qt::StringLiterals;

IniFile *ArqIni = nullptr;

namespace {

std::unique_ptr<IniFile> &openFile()
{
    // A function-local static, so the owner exists from first use and is destroyed with the other
    // statics at exit.
    static std::unique_ptr<IniFile> file;
    return file;
}

IniFile *openPath(const QString &path)
{
    // Assigning destroys the file opened before, so a pointer returned by an earlier Create call
    // no longer points to a live object.
    openFile() = std::make_unique<IniFile>(path);
    ArqIni = openFile().get();
    return ArqIni;
}

IniFile *open(const QString &name)
{
    return openPath(programFolder() + name);
}

} // namespace

IniFile *CreateIniSistema()
{
    return open(u"Sistema.ncs"_s);
}

IniFile *CreateIniUserSistema()
{
    return openPath(writableFile(u"Sistema.ncs"_s));
}

IniFile *CreateIniLanguage()
{
    return open(u"languages.ncs"_s);
}

IniFile *CreateIniLanguageSelector()
{
    return open(u"langSelect.ncs"_s);
}

void FreeIni()
{
    ArqIni = nullptr;
    openFile().reset();
}

void LerIniFile(int &variable, const QString &section, const QString &key)
{
    if (ArqIni)
        variable = ArqIni->readInteger(section, key, variable);
}

void LerIniFile(QString &variable, const QString &section, const QString &key)
{
    if (ArqIni)
        variable = ArqIni->readString(section, key, variable);
}

void LerIniFile(bool &variable, const QString &section, const QString &key)
{
    if (ArqIni)
        variable = ArqIni->readBool(section, key, variable);
}
