#pragma once

#include <QFile>
#include <QString>
#include <mutex>

#include <nlohmann/json.hpp>

#include <vector>

namespace cloudsim {

// Every request the simulator answered, as JSON lines: time, service, operation,
// parameters, answer. Kept in memory and, when a file is given, appended to it.
class RequestLog
{
public:
    bool openFile(const QString &path, QString *error);
    void record(const QString &service, const QString &operation,
                const nlohmann::ordered_json &parameters, const nlohmann::ordered_json &answer);
    std::vector<nlohmann::ordered_json> entries() const;

private:
    mutable std::mutex m_mutex;
    QFile m_file;
    std::vector<nlohmann::ordered_json> m_entries;
};

} // namespace cloudsim
