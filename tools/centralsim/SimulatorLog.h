#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// Writes one JSON object per line for everything the simulated centrals receive: time,
// central, transport, sender, and the bytes as text when printable, else as hex.
class SimulatorLog
{
public:
    explicit SimulatorLog(FILE *out) : m_out(out) {}
    void received(const QString &central, const char *transport, const QString &from,
                  const QByteArray &bytes);

private:
    FILE *m_out;
};
