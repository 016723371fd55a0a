#pragma once

#include <QByteArray>
#include <QList>

// Learnt IR signals as a central reports them.
namespace IrSignals {

// A press of an NEC remote control in 8 µs ticks (16-bit durations, low byte first): the
// 9 ms / 4.5 ms leader, 32 bits (address, its complement, command, its complement), the
// stop mark and gap, then three repeat codes.
QByteArray necPress(quint8 address, quint8 command);

// The learning reports (6F 00 C7 marker payload) carrying a signal: one complete report,
// or a first and a last part.
QList<QByteArray> learningReports(const QByteArray &signal, int parts);

} // namespace IrSignals
