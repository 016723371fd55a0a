#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Reads local backup files back for viewing and comparing them (the program itself only
// writes them).

// A file that is not a readable backup: not JSON, written by another program, or with a
// member of the wrong kind. The message says which.
struct BackupReadError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// One record of a backup: its kind ("box", "device", "load", "keypad", "key", "scenario",
// "step", "user_central_local"), its id and its scalar members in file order.
struct BackupRecord
{
    std::string kind;
    std::string id;
    std::vector<std::pair<std::string, std::string>> fields;
};

// The content of a backup file, checked: a JSON object written by this program whose
// scalars are strings and whose tables are arrays of objects with an "id".
nlohmann::ordered_json readBackupDocument(const QByteArray &content);
// The same for a file on disk; a file that cannot be read is a BackupReadError too.
nlohmann::ordered_json readBackupFile(const QString &path);

// Every record of a checked document, parents before their children, tables in order.
std::vector<BackupRecord> backupRecords(const nlohmann::ordered_json &document);
