/*
 * Writes one JSON line to the given stream for each received datagram or TCP line and for each
 * central event. Each line is flushed, so a reader on a pipe sees it at once. A null stream turns
 * logging off.
 */
#include "tools/centralsim/SimulatorLog.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace {

bool printable(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Only bytes 0x20 to 0x7E count as printable. An empty payload counts as printable and is
        // logged as empty text.
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            return false;
    }
    return true;
}

} // namespace

void SimulatorLog::received(const QString &central, const char *transport, const QString &from,
                            const QByteArray &bytes)
{
    if (!m_out)
        return;
    nlohmann::ordered_json line;
    line["time"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    line["central"] = central.toStdString();
    line["transport"] = transport;
    line["from"] = from.toStdString();
    // For example, the bytes 0B 00 FF are logged as "hex":"0B 00 FF".
    if (printable(bytes))
        line["text"] = bytes.toStdString();
    else
        line["hex"] = bytes.toHex(' ').toUpper().toStdString();
    std::fprintf(m_out, "%s\n", line.dump().c_str());
    std::fflush(m_out);
}

void SimulatorLog::event(const QString &central, const char *event,
                         const nlohmann::ordered_json &fields)
{
    if (!m_out)
        return;
    nlohmann::ordered_json line;
    line["time"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    line["central"] = central.toStdString();
    line["event"] = event;
    // A field named time, central or event overwrites the value set above.
    line.update(fields);
    std::fprintf(m_out, "%s\n", line.dump().c_str());
    std::fflush(m_out);
}
