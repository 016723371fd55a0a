#pragma once

#include <QByteArray>
#include <QString>

struct BackupSnapshot;

// The backup file's content: one compact JSON object on a single line followed by CR LF,
// UTF-8 without byte-order mark. Every scalar is written as a string (numbers as their
// decimal text) and members keep a fixed order, the one other tools reading these files
// expect. Texts are escaped as JSON requires (quotes, backslashes, control characters).
QByteArray renderBackupDocument(const BackupSnapshot &snapshot);

// The member "generated_by" of every backup.
inline constexpr char backupGeneratedBy[] = "Celora One Configuration Software";
