/*
 * Reads the start-up settings: the program's Sistema.ncs supplies the SIST values, server
 * addresses and brand pictures, langSelect.ncs the language, and the writable Sistema.ncs the
 * remembered login. Each file is read once as text; that text feeds both the table and
 * noteIgnored, which lists damaged lines and non-numeric values so they can be reported while
 * defaults stand in.
 */
#include "app/SistemaSettings.h"

#include "app/IniFile.h"
#include "app/IniText.h"
#include "app/ProgramFolder.h"
#include "app/RememberedLogin.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Notes what a settings file holds that reading skips: its damaged lines, and those of
// numberKeys in section whose value is not a number (the default is used).
void noteIgnored(QStringList &ignored, const QString &path, const std::optional<IniText> &text,
                 const QString &section, const QStringList &numberKeys)
{
    // An unreadable or missing file notes nothing.
    if (!text)
        return;
    const QString file = QFileInfo(path).fileName();
    for (const QString &line : text->ignoredLines())
        ignored.append(u"%1: %2 ignored"_s.arg(file, line));
    for (const QString &key : numberKeys) {
        const QString raw = text->value(section, key).value_or(QString());
        // A missing or empty value is not noted, only text such as "abc" that does not parse as an
        // integer; it is shown cut to 40 characters.
        if (!raw.isEmpty() && !IniFile::parseInteger(raw))
            ignored.append(
                u"%1: %2 \"%3\" is not a number; ignored"_s.arg(file, key, raw.left(40)));
    }
}

quint16 selectedLanguage(const IniTable &file)
{
    // The number is kept as a 16-bit unsigned value: 65535 stays 65535, -1 becomes 65535.
    return static_cast<quint16>(file.readInteger(SettingsKeys::LANG, SettingsKeys::ID, 0));
}

} // namespace

bool IntToBool(int value)
{
    // Only 1 is true; 2 and -1 are false.
    return value == 1;
}

quint16 readSelectedLanguage()
{
    return selectedLanguage(IniTable::readFile(programFile(u"langSelect.ncs"_s)));
}

StartupSettings readStartupSettings()
{
    using namespace SettingsKeys;
    StartupSettings s;

    const QString sistemaPath = programFile(u"Sistema.ncs"_s);
    const std::optional<IniText> sistemaText = IniText::readFile(sistemaPath);
    const IniTable sistema = sistemaText ? IniTable(*sistemaText) : IniTable();
    // Each read passes the field's own initial value as default, so a missing key keeps it.
    s.sistema = sistema.readString(SIST, software_type, s.sistema);
    s.limit_channel_mvx = sistema.readInteger(SIST, limit_channel_mvx, s.limit_channel_mvx);
    s.use_pre_wizard_mvx = sistema.readBool(SIST, use_pre_wizard_mvx, s.use_pre_wizard_mvx);
    s.using_china = sistema.readBool(SIST, using_china, s.using_china);
    s.tipoVersao = sistema.readInteger(SIST, system_type, s.tipoVersao);
    s.bHomologacao = sistema.readBool(SIST, homologation, s.bHomologacao);
    s.cloud_connections = sistema.readInteger(SIST, cloud_connections, s.cloud_connections);
    s.servers = readServerBases(sistema);
    // The whole table is kept for later brand picture lookups.
    s.brandPictures = sistema;
    noteIgnored(s.ignored, sistemaPath, sistemaText, SIST,
                {limit_channel_mvx, use_pre_wizard_mvx, using_china, system_type, homologation,
                 cloud_connections, use_saved_user});

    const QString languagePath = programFile(u"langSelect.ncs"_s);
    const std::optional<IniText> languageText = IniText::readFile(languagePath);
    s.lang = selectedLanguage(languageText ? IniTable(*languageText) : IniTable());
    noteIgnored(s.ignored, languagePath, languageText, LANG, {ID});

    // The remembered login is read last, from the writable copy of Sistema.ncs.
    return withRememberedLogin(std::move(s), readRememberedLogin());
}

StartupSettings withRememberedLogin(StartupSettings settings, const RememberedLogin &login)
{
    settings.bSavedUser = login.bSavedUser;
    settings.sUsuario = login.sUsuario;
    settings.sSenha = login.sSenha;
    // Trimmed copies: a login saved as one blank gives an empty name and digest.
    settings.Nome_Usuario = login.sUsuario.trimmed();
    settings.Senha_Usuario = login.sSenha.trimmed();
    return settings;
}
