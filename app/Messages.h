#pragma once

#include <QString>

#include <array>
#include <span>

// The message table: one process-wide text per message key, named after the key. All
// are empty until TranslateMessages fills them at start-up; afterwards they are only read.
#define KIVO_MESSAGE(key, change) extern QString key;
#include "app/MessageKeys.def"
#undef KIVO_MESSAGE

// Texts of the IR transfer status codes 0 to 7, built from the messages.
extern std::array<QString, 8> IR_EXP_STATOS_STR;

// How a message's text is changed after it is read.
enum class MessageChange { None, AppendSpace, PrependSpace, AppendColon, AppendColonSpace };

struct MessageEntry
{
    const char *key;
    QString *text;
    MessageChange change;
};

// Every message in reading order.
std::span<const MessageEntry> messageTable();

// Fills the message table from the section of languages.ncs named by the language
// number. A missing file, section or key keeps the text it had (empty at start-up), and
// the changes of the table still apply, so a missing label still ends in ":". Returns
// false only when languages.ncs exists but cannot be read; nothing is reported.
bool TranslateMessages(quint16 language);

// Empties every message and status text again.
void ClearMessages();

void PutSpace(QString &text);
QString PutBackSpace(const QString &text);
void PutColon(QString &text);
