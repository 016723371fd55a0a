/*
 * Defines one global string per message key and a table pointing at each, both expanded from
 * MessageKeys.def, then fills them from languages.ncs and applies each entry's spacing or colon
 * change.
 */
#include "app/Messages.h"

#include "app/IniTable.h"
#include "app/IniText.h"
#include "app/ProgramFolder.h"

#include <QFile>

using namespace Qt::StringLiterals;

#define KIVO_MESSAGE(key, change) QString key;
#include "app/MessageKeys.def"
#undef KIVO_MESSAGE

std::array<QString, 8> IR_EXP_STATOS_STR;

namespace {

#define KIVO_MESSAGE(key, change) MessageEntry{#key, &key, MessageChange::change},
const MessageEntry kMessages[] = {
#include "app/MessageKeys.def"
};
#undef KIVO_MESSAGE

// Fails the build when MessageKeys.def gains or loses entries without this count changing.
static_assert(std::size(kMessages) == 389);

void applyChange(QString &text, MessageChange change)
{
    switch (change) {
    case MessageChange::None:
        break;
    case MessageChange::AppendSpace:
        PutSpace(text);
        break;
    case MessageChange::PrependSpace:
        text = PutBackSpace(text);
        break;
    case MessageChange::AppendColon:
        PutColon(text);
        break;
    // Colon first, then space: "Name" becomes "Name: ".
    case MessageChange::AppendColonSpace:
        PutColon(text);
        PutSpace(text);
        break;
    }
}

} // namespace

std::span<const MessageEntry> messageTable()
{
    return kMessages;
}

void PutSpace(QString &text)
{
    text += u' ';
}

QString PutBackSpace(const QString &text)
{
    return u' ' + text;
}

void PutColon(QString &text)
{
    text += u':';
}

bool TranslateMessages(quint16 language)
{
    const QString section = QString::number(language);
    const QString path = programFile(u"languages.ncs"_s);
    const std::optional<IniText> text = IniText::readFile(path);
    const IniTable file = text ? IniTable(*text) : IniTable();
    for (const MessageEntry &entry : kMessages) {
        *entry.text = file.readString(section, QLatin1StringView(entry.key), *entry.text);
        applyChange(*entry.text, entry.change);
    }
    // Built after the loop so the status texts use the translated messages.
    IR_EXP_STATOS_STR = {u"LAST OK"_s,
                         u"OK"_s,
                         IR_EXP_ACK_STATUS_MEM_FULL_STR,
                         IR_EXP_ACK_STATUS_LOST_STR,
                         IR_EXP_ACK_STATUS_TIMEOUT_STR,
                         IR_EXP_LOCAL_MEM_ERROR_STR,
                         IR_EXP_UDP_PACK_ERROR_STR,
                         IR_EXP_LOGIC_ERROR_STR};
    // True when the file was read, or when there is no file to read.
    return text.has_value() || !QFile::exists(path);
}

void ClearMessages()
{
    for (const MessageEntry &entry : kMessages)
        entry.text->clear();
    IR_EXP_STATOS_STR = {};
}
