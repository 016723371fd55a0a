#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

struct SimulatorOptions;

// One simulated central's side of a firmware update: checks every line's S-record form and
// checksum, answers each line when the central acknowledges lines, reassembles the image
// and answers the end of the image with a verdict. What the options script (a refused
// line, silence, a given verdict) replaces the normal answers.
class FirmwareReceiver
{
public:
    using Log = std::function<void(const char *event, const nlohmann::ordered_json &fields)>;

    // acknowledges: the central answers every line (firmware from V1.54 on).
    FirmwareReceiver(const SimulatorOptions &options, bool acknowledges, QString mac, Log log);

    // A firmware datagram (0F 00 02 line, or 0F 00 03 end); the answer to send, if any.
    std::optional<QByteArray> handle(const QByteArray &datagram);

    // Whether a central of this version answers every line.
    static bool acknowledgesLines(const QString &versao);
    // Why a line is not a well-formed S-record; empty when it is.
    static QString lineFault(const QByteArray &line);

private:
    std::optional<QByteArray> line(int number, const QByteArray &text);
    std::optional<QByteArray> end(int count);

    const SimulatorOptions &m_options;
    const bool m_acknowledges;
    const QString m_mac;
    Log m_log;
    QMap<int, QByteArray> m_lines;
    QString m_fault;        // the first fault of the image being received
    bool m_refused = false; // the scripted refusal happens once
};
