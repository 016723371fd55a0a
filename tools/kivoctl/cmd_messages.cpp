/*
 * Implements kivoctl "messages". It sets the program folder to the command's folder, loads
 * languages.ncs for the chosen language with TranslateMessages, and prints the resulting message
 * table as a JSON object mapping each key to its text.
 */
#include "tools/kivoctl/Command.h"

#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

quint16 languageOption(const CommandContext &context)
{
    const QString text = context.option(u"--lang"_s);
    // Without --lang, the language read by readSelectedLanguage is used.
    if (text.isEmpty())
        return readSelectedLanguage();
    bool ok = false;
    const uint language = text.toUInt(&ok);
    // The value must fit in a quint16; for example, 70000 is refused.
    if (!ok || language > 0xFFFF)
        throw CommandError("--lang needs a language number from 0 to 65535");
    return static_cast<quint16>(language);
}

// Prints the message table as the program loads it: key -> text, in reading order.
int runMessages(CommandContext &context)
{
    setProgramFolder(context.programDir);
    // A bare --lang with no value is refused here; otherwise languageOption would quietly fall
    // back to the saved language.
    if (context.flag(u"--lang"_s) && context.option(u"--lang"_s).isEmpty())
        throw CommandError("--lang needs a language number");
    const quint16 language = languageOption(context);
    const QString file = programFile(u"languages.ncs"_s);
    if (!QFileInfo::exists(file))
        throw CommandError(toStd(file) + " not found");
    if (!TranslateMessages(language))
        throw CommandError("cannot read " + toStd(file));
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const MessageEntry &entry : messageTable())
        json[entry.key] = toStd(*entry.text);
    printJson(json);
    return 0;
}

} // namespace

KIVOCTL_COMMAND("messages", "print the message table: messages [--lang N]", runMessages);
