#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Stateless conversions shared by the whole program: the byte and text forms of the
// centrals' messages, hexadecimal and address texts, IR code chunking, the e-mail check
// and the version texts. Functions that read numbers raise ConversionError.

// One character per byte, the character's code being the byte value.
QString ByteToString(const QByteArray &data);

// Fields of a central's discovery answer: MAC (bytes 2-7 as "00-1A-2B-3C-4D-5E"), name
// (bytes 8-33) and firmware version (bytes 34-41), the texts trimmed of blanks and control
// characters. Bytes missing from a short packet read as 0 (MAC) or are left out (texts).
QString GetMAC(const QByteArray &data);
QString GetName(const QByteArray &data);
QString GetVersion(const QByteArray &data);

// The little-endian 16-bit word at byte offset 2 * index as 4 upper-case hexadecimal
// digits; bytes beyond the buffer read as 0.
QString PrintaHex(int index, const QByteArray &buffer);

// Fills list with the items of text. Besides the delimiter, any character with a code from
// 1 to 32 ends an item; an item in double quotes may contain them ("" inside stands for ").
void Split(QChar delimiter, const QString &text, QStringList &list);

// Splits text at delimiter and answers the trimmed text after the first separator of the
// last item that contains both key and separator; empty when none does. Reads fields such
// as "MAC%12" out of "REGISTERED: MAC%12,ID%3".
QString GetValorString(const QString &text, QChar delimiter, const QString &separator,
                       const QString &key);

// The parts of text between occurrences of separator. A limit above 0 caps the number of
// parts, the last one holding the rest of the text. A trailing separator adds no part.
QStringList Explode(const QString &separator, const QString &text, int limit = 0);

QString QuotedDblStr(const QString &s);
QString BoolToStr2(bool b);
int BoolToInt(bool b);

// Hexadecimal digits, most significant first, in wrapping 32-bit arithmetic; 0 for "".
int HexToInt(const QString &s);

// "0x0100A8C0" <-> "192.168.0.1": the address as a little-endian 32-bit number.
QString HexToIP(const QString &s);
QString IPToHex(const QString &ip);

// For a 4-digit hexadecimal word: part 1 is its low byte, part 2 its high byte; 0 for any
// other length or part.
int GetValorStringIR(const QString &s, int part);
int GetValorWord(const QString &s);

// Two characters per IR word (low byte, then high byte), skipping element 0.
QString GeraStringEnvio(const QStringList &words);

// Consecutive pieces of s of size characters, the last one possibly shorter; empty for an
// empty s or a size below 1.
QStringList GeraEnvioIR(const QString &s, int size);

// The IR data message of one chunk: 9, 0, 8, index, then the low byte of each character.
// length becomes the chunk's length + 2.
void ConverteStrByte(const QString &chunk, quint8 index, int &length, QByteArray &bytes);

bool ValidaEmail(const QString &s);

// Whether a central with this firmware version acknowledges each firmware line.
bool ValidaFirmwareACK(int major, int minor);

// The program's own version as "v4.2.0 build 118".
QString FileVersion();

// Gives memory no longer in use back to the system. Pending events are left to the event
// loop: handling them here would run queued answers inside the handler that trims.
void TrimAppMemorySize();
