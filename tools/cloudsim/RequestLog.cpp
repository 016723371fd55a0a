/*
 * Records each answered request as a JSON object in memory and, once openFile succeeds, as one
 * compact line appended and flushed to that file. One mutex guards both the file and the list, so
 * record and entries may run on different threads.
 */
#include "tools/cloudsim/RequestLog.h"

#include <QDateTime>
#include <mutex>

using namespace Qt::StringLiterals;

namespace cloudsim {

bool RequestLog::openFile(const QString &path, QString *error)
{
    std::lock_guard lock(m_mutex);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        *error = u"cannot write log %1: %2"_s.arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void RequestLog::record(const QString &service, const QString &operation,
                        const nlohmann::ordered_json &parameters,
                        const nlohmann::ordered_json &answer)
{
    nlohmann::ordered_json line;
    // The line is built before the lock is taken, so only the write and the append are serialised.
    line["time"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    line["service"] = service.toStdString();
    line["operation"] = operation.toStdString();
    line["parameters"] = parameters;
    line["answer"] = answer;
    std::lock_guard lock(m_mutex);
    if (m_file.isOpen()) {
        m_file.write(QByteArray::fromStdString(
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n'));
        m_file.flush();
    }
    m_entries.push_back(std::move(line));
}

// Returns a copy taken under the lock.
std::vector<nlohmann::ordered_json> RequestLog::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

} // namespace cloudsim
