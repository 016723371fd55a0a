#pragma once

#include <QByteArray>
#include <QString>

class UserInteraction;

// The text form of an IR code ("0000 006D 0022 0002 ...": 16-bit words as four upper-case
// hex digits joined by single blanks), its checks, and the conversion of a raw learnt
// signal into that text.

// True when the text has at least 26 characters and (A + B) * 4 < max.
bool CheckIrSize(const QString &Texto, int max);
// True when the text has at least 26 characters and its words fit the plain or the
// toggle-pair layout.
bool CheckIrCode(const QString &Texto);
// The raw signal of a learning report: every byte after the 4-byte header.
QByteArray GetSinalPuro(const QByteArray &signal);
// The code text of a raw signal (16-bit durations, low byte first); empty when the
// converter fails or cannot be called.
QString GetIRfromSignal(const QByteArray &signal);
// The same, telling the user through ui when the converter library cannot be called, and
// giving the converter's result through result when asked.
QString GetIRfromSignal(const QByteArray &signal, UserInteraction *ui, int *result = nullptr);

// The local store result of a code that failed the checks (never on the wire).
inline constexpr int IrCodeErrorResult = 999;
// Maximum of the size check before a code is written into a central.
inline constexpr int IrCodeSizeLimit = 4000;
// The text shown for a store answer's result code (999: the code failed the checks and
// nothing was sent).
QString irStoreAnswerText(int result);
