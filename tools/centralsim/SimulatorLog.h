#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdio>

// Writes one JSON object per line for everything the simulated centrals receive: time,
// central, transport, sender, and the bytes as text when printable, else as hex.
class SimulatorLog
{
public:
    explicit SimulatorLog(FILE *out) : m_out(out) {}
    void received(const QString &central, const char *transport, const QString &from,
                  const QByteArray &bytes);
    // Something a central did, with its own fields after the time and the central.
    void event(const QString &central, const char *event, const nlohmann::ordered_json &fields);

private:
    FILE *m_out;
};
