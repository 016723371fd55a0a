#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class UserInteraction;

// The converter library's file: by default the copy the program unpacks into its
// writable folder at start-up. Tools and tests may point it elsewhere.
QString irConverterLibraryPath();
void setIrConverterLibraryPath(const QString &path);

// The fixed text shown when the converter library cannot be called (not a message key).
inline constexpr char irConverterMissingText[] = "M_AV_MSG_BIBLIOTECANAOENCONTRADA";

// Calls the converter's uniIR on the raw signal Sinal. hexir must hold room for the
// converter's output; length is the signal's byte count in and the number of words
// written out. Answers the converter's result. When the library cannot be called, the
// fixed text is shown through ui (when given), length becomes 0 and the answer is 0, so
// the caller ends up with an empty code.
int UniVexcIr(const QByteArray &Sinal, QList<quint16> &hexir, int &length, UserInteraction *ui);
