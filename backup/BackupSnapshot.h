#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class TBancoDados;
struct LoginSession;

// What one local backup holds, copied out of the account database on the main thread so
// that the writer thread never touches a record the main thread may be changing.

// One record as the backup file keeps it: its members in the file's order, under the
// file's names and as the text the file holds (model/RecordDescriptions.h says which),
// then its child tables.
struct BackupRow
{
    std::vector<std::pair<std::string, std::string>> members;
    std::vector<std::pair<std::string, std::vector<BackupRow>>> tables;
};

struct BackupSnapshot
{
    // When the backup was taken (local time) and the date separator of "saved_at".
    QDateTime savedAt;
    QChar dateSeparator = u'/';

    // The logged-in user and the login.
    int id = 0;
    QString user;
    QString password;
    QString email;
    QString bairro;
    QString logradouro;
    QString pais;
    int client = 0;
    int def_lang = 0;

    std::vector<BackupRow> lcentrais;  // devices with their loads, keypads with their keys
    std::vector<BackupRow> lcenastemp; // with their steps
    std::vector<BackupRow> lusercentrallocals;
};

// Copies what the backup needs from the database and the login, walking every table in
// order. Main thread.
BackupSnapshot takeBackupSnapshot(const TBancoDados &db, const LoginSession &login,
                                  const QDateTime &savedAt, QChar dateSeparator);

// The separator between the parts of a short date in the system's locale ("/" when the
// locale's short date format has none).
QChar systemDateSeparator();
